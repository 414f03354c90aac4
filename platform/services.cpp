#include "platform/services.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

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

FilePrefs::FilePrefs(std::filesystem::path file, EventLog* events, Log* log)
    : MemoryPrefs(events), file_(std::move(file)), log_(log) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    if (!std::filesystem::is_regular_file(file_, ec)) {
        // Something else lives at this path (a folder, say): it is not ours to move aside.
        if (log_) log_->warn(file_.string() + ": not a file; starting with no progress, and it cannot be saved there");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    try {
        auto j = nlohmann::json::parse(text.str());
        if (j.is_object()) {
            std::map<std::string, int> read;
            ok = true;
            for (auto& [k, v] : j.items()) {
                if (!v.is_number_integer()) {
                    ok = false;
                    break;
                }
                read[k] = v.get<int>();
            }
            if (ok) values_ = std::move(read);
        }
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (!ok) {
        auto aside = file_;
        aside += ".corrupt";
        std::filesystem::rename(file_, aside, ec);
        if (log_)
            log_->warn(file_.string() + ": not a progress file; kept aside as " + aside.string() +
                       ", starting with no progress");
    }
}

void FilePrefs::changed() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto tmp = file_;
    tmp += ".tmp";
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out << j.dump(2) << '\n';
            out.close();   // a full disk may only show when the file is closed
            ok = !out.fail();
        }
    }
    if (ok) {
        std::filesystem::rename(tmp, file_, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        if (log_) log_->warn(file_.string() + ": could not save progress; the stored file is unchanged");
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
}

void Sound::stopped(const std::string& object) { events_.add("sound", object + " stop"); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

}  // namespace sf
