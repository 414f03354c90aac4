#include "platform/services.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/files.hpp"

namespace sf {

std::vector<std::string> EventLog::texts(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e.text);
    return out;
}

bool EventLog::has(const std::string& kind, const std::string& text) const {
    for (const auto& e : events_)
        if (e.kind == kind && e.text == text) return true;
    return false;
}

namespace {

// Drops the older half once the list holds twice what is kept: at most kKept lines are lost at
// once, and the cost of dropping is spread over the lines that came since.
void keepLatest(std::vector<std::string>& v, std::size_t kept) {
    if (v.size() >= 2 * kept) v.erase(v.begin(), v.end() - std::ptrdiff_t(kept));
}

}  // namespace

void Log::line(const std::string& text) {
    keepLatest(lines_, kKept);
    lines_.push_back(text);
    events_.add("log", text);
    if (echo) std::cerr << text << '\n';
}

void Log::warn(const std::string& text) {
    keepLatest(warnings_, kKept);
    warnings_.push_back(text);
    events_.add("warn", text);
    if (echo) std::cerr << "warning: " << text << '\n';
}

int MemoryPrefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void MemoryPrefs::setInt(const std::string& key, int value) {
    values_[key] = value;
    if (events_) events_->add("prefs", "set " + key + " " + std::to_string(value));
    changed();
}

void MemoryPrefs::deleteAll() {
    values_.clear();
    if (events_) events_->add("prefs", "delete all");
    changed();
}

namespace {

namespace fs = std::filesystem;

// Holds an exclusive lock on `file`.lock while it lives; a second game waits its turn. The
// kernel lets go of the lock when the holder dies, however it dies.
class FileLock {
public:
    explicit FileLock(const fs::path& file) {
        fs::path lock = file;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;   // a folder we cannot write: the write fails anyway and is reported
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Whether `v` is a record of ours: stars and counts are whole numbers from 0 up that fit an int.
bool goodRecord(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        return n >= 0 && n <= INT_MAX;
    }
    return false;
}

}  // namespace

FilePrefs::FilePrefs(std::filesystem::path file, EventLog* events, Log* log)
    : MemoryPrefs(events), file_(std::move(file)), log_(log) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    if (!std::filesystem::is_regular_file(file_, ec)) {
        // Something else lives at this path (a folder, say): it is not ours to move aside.
        warn(file_.string() + ": not a file; starting with no progress, and it cannot be saved there");
        return;
    }
    FileLock lock(file_);
    values_ = readLocked();
    base_ = values_;
}

void FilePrefs::warn(const std::string& text) {
    if (log_) log_->warn(text);
}

std::optional<fs::path> FilePrefs::keepAside(const std::string* text) {
    // Never over an earlier file set aside: that may be the only copy of someone's progress.
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = file_;
        aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        if (::link(file_.c_str(), aside.c_str()) == 0) return aside;
        if (errno == EEXIST) continue;
        // A file system without hard links: write what was read to a new file instead.
        if (!text) return std::nullopt;
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        bool ok = writeAll(fd, *text) && ::fsync(fd) == 0;
        ::close(fd);
        if (ok) return aside;
        ::unlink(aside.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

std::map<std::string, int> FilePrefs::readLocked() {
    std::map<std::string, int> good;
    std::error_code ec;
    // Nothing there, or something that is not ours (the caller said so once already).
    if (!fs::is_regular_file(file_, ec)) return good;
    std::string text;
    const ReadStatus status = readSmallFile(file_, text);
    if (status == ReadStatus::CannotRead) {
        warn(file_.string() + ": cannot read the progress file; starting with no progress");
        return good;
    }
    nlohmann::json j;
    bool parsed = false;
    if (status == ReadStatus::Ok) {
        try {
            j = nlohmann::json::parse(text);
            parsed = j.is_object();
        } catch (const nlohmann::json::exception&) {
        }
    }
    if (!parsed) {
        auto aside = keepAside(status == ReadStatus::Ok ? &text : nullptr);
        if (aside && ::unlink(file_.c_str()) == 0) {
            warn(file_.string() + ": not a progress file" + (status == ReadStatus::TooLarge ? " (too large)" : "") +
                 "; kept aside as " + aside->string() + ", starting with no progress");
        } else {
            warn(file_.string() + ": not a progress file, and it could not be kept aside; starting with no progress");
        }
        return good;
    }
    std::vector<std::string> bad;
    for (auto& [k, v] : j.items()) {
        if (goodRecord(v))
            good[k] = v.get<int>();
        else
            bad.push_back(k);
    }
    if (bad.empty()) return good;
    // The good records go on; the file as it was is kept for whoever wants the rest back.
    auto aside = keepAside(&text);
    for (const auto& k : bad)
        warn(file_.string() + ": the record \"" + k + "\" is " + j[k].dump() +
             ", not a whole number from 0 up; it is left out" + (aside ? ", the file kept aside as " + aside->string() : ""));
    if (aside) writeLocked(good);
    return good;
}

bool FilePrefs::writeLocked(const std::map<std::string, int>& records) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : records) j[k] = v;
    const std::string text = j.dump(2) + "\n";
    std::error_code ec;
    // Temporary files of writers that were killed: nobody else writes while we hold the lock.
    const std::string stale = file_.filename().string() + ".tmp";
    for (const auto& e : fs::directory_iterator(file_.parent_path().empty() ? "." : file_.parent_path(), ec))
        if (e.path().filename().string().rfind(stale, 0) == 0 && e.is_regular_file(ec)) fs::remove(e.path(), ec);
    // A name of its own, so two games never write into one temporary file.
    std::string tmp = file_.string() + ".tmp.XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void FilePrefs::setInt(const std::string& key, int value) {
    mine_.insert(key);
    MemoryPrefs::setInt(key, value);
}

void FilePrefs::deleteAll() {
    cleared_ = true;
    mine_.clear();
    MemoryPrefs::deleteAll();
}

void FilePrefs::changed() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    bool ok = false;
    std::map<std::string, int> merged;
    if (!fs::exists(file_, ec) || fs::is_regular_file(file_, ec)) {
        FileLock lock(file_);
        // What another game wrote since we last looked stays; a record both of us changed keeps
        // the higher value, so nobody's stars are lost.
        std::map<std::string, int> disk = readLocked();
        merged = cleared_ ? std::map<std::string, int>{} : disk;
        for (const auto& k : mine_) {
            auto ours = values_.find(k);
            if (ours == values_.end()) continue;
            auto theirs = disk.find(k);
            auto before = base_.find(k);
            const bool theyChanged =
                !cleared_ && theirs != disk.end() && (before == base_.end() || before->second != theirs->second);
            merged[k] = theyChanged ? std::max(theirs->second, ours->second) : ours->second;
        }
        ok = writeLocked(merged);
    }
    if (ok) {
        values_ = merged;
        base_ = std::move(merged);
        mine_.clear();
        cleared_ = false;
    } else {
        warn(file_.string() + ": could not save progress; the stored file is unchanged");
    }
    writeFailed_ = !ok;
}

std::filesystem::path userDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "stonefall";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "stonefall";
    return std::filesystem::current_path() / ".stonefall";
}

void HeadlessAds::record(std::string call) {
    events_.add("ads", call);
    keepLatest(calls_, Log::kKept);
    calls_.push_back(std::move(call));
}

void HeadlessAds::setPauseOnBackground(bool on) { record(std::string("pause-on-background ") + (on ? "true" : "false")); }
void HeadlessAds::initialize(const std::string& appId) { record("initialize " + appId); }

int HeadlessAds::createBanner(const std::string& unitId, const std::string& size, const std::string& position) {
    banner_ = next_++;
    record("banner " + std::to_string(banner_) + " create " + unitId + " " + size + " " + position);
    return banner_;
}

void HeadlessAds::loadBanner(int banner, const AdRequest& request) {
    record("banner " + std::to_string(banner) + " load child-directed=" + (request.childDirected ? "true" : "false"));
}

void HeadlessAds::destroyBanner(int banner) {
    record("banner " + std::to_string(banner) + " destroy");
    if (banner == banner_) banner_ = 0;
}

int HeadlessAds::createInterstitial(const std::string& unitId) {
    interstitial_ = next_++;
    interstitialLoaded_ = false;
    record("interstitial " + std::to_string(interstitial_) + " create " + unitId);
    return interstitial_;
}

void HeadlessAds::loadInterstitial(int interstitial, const AdRequest& request) {
    record("interstitial " + std::to_string(interstitial) + " load child-directed=" +
           (request.childDirected ? "true" : "false"));
    if (interstitial == interstitial_) interstitialLoaded_ = interstitialLoads;
}

bool HeadlessAds::isInterstitialLoaded(int interstitial) {
    bool loaded = interstitial != 0 && interstitial == interstitial_ && interstitialLoaded_;
    record("interstitial " + std::to_string(interstitial) + " is-loaded " + (loaded ? "true" : "false"));
    return loaded;
}

void HeadlessAds::showInterstitial(int interstitial) { record("interstitial " + std::to_string(interstitial) + " show"); }

void HeadlessAds::destroyInterstitial(int interstitial) {
    record("interstitial " + std::to_string(interstitial) + " destroy");
    if (interstitial == interstitial_) {
        interstitial_ = 0;
        interstitialLoaded_ = false;
    }
}

void Sound::played(const std::string& object, const std::string& clip, bool once) {
    std::string t = object + (once ? " once " : " play ") + clip;
    keepLatest(plays_, Log::kKept);
    plays_.push_back(t);
    events_.add("sound", t);
    if (output) output(clip);
}

void Sound::stopped(const std::string& object) { events_.add("sound", object + " stop"); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

}  // namespace sf
