#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace sf {

// Everything the engine and its services did that a test or a report wants to see.
struct Event {
    int frame = 0;
    std::string kind;   // scene, panel, anim.play, anim.state, sound, ads, prefs, log, warn
    std::string text;
};

// Kept only while `recording` is on: tests and a run whose dump prints the events turn it on (it
// is on by default); play and a run that prints no events turn it off, so a long game keeps no
// record. Callers that build a text to record ask `recording` first.
class EventLog {
public:
    void add(std::string kind, std::string text) {
        if (recording) events_.push_back({frame, std::move(kind), std::move(text)});
    }
    const std::vector<Event>& all() const { return events_; }
    std::vector<std::string> texts(const std::string& kind) const;
    bool has(const std::string& kind, const std::string& text) const;
    void clear() { events_.clear(); }
    int frame = 0;
    bool recording = true;
    // A request for the animator state already playing changes nothing and is not recorded,
    // unless this is on: tests of rules that ask for their pose on every frame read them all.
    bool everyRequest = false;

private:
    std::vector<Event> events_;
};

// The debug log. Warnings are the engine's and the game's own notes on bad scene data. At least
// the latest `kKept` lines and warnings are kept, and never twice as many, so a rule that writes
// a line every frame cannot grow the log without end (the sound and ads records alike).
class Log {
public:
    explicit Log(EventLog& events) : events_(events) {}
    void line(const std::string& text);
    void warn(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    bool echo = false;   // also write to stderr
    static constexpr std::size_t kKept = 4096;

private:
    EventLog& events_;
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
};

// The key-value store of integers that outlives a run of the game.
class Prefs {
public:
    virtual ~Prefs() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void deleteAll() = 0;
};

class MemoryPrefs : public Prefs {
public:
    explicit MemoryPrefs(EventLog* events = nullptr) : events_(events) {}
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    int getInt(const std::string& key, int fallback = 0) const override;
    void setInt(const std::string& key, int value) override;
    void deleteAll() override;
    const std::map<std::string, int>& values() const { return values_; }

protected:
    virtual void changed() {}
    std::map<std::string, int> values_;
    EventLog* events_;
};

// Prefs kept in a JSON file of records, each a whole number from 0 up. Every change is written
// to a temporary file of its own beside it and renamed over it, so a failed or killed write
// never truncates what was stored. Each write takes a lock on the file, re-reads it and merges:
// records another game wrote since are kept, and where both changed one the higher stands.
// A file that cannot be read is moved aside (name.corrupt, or name.corrupt.N when that is
// taken) and reported, and the store starts empty; a bad record is reported and left out, the
// file as it was kept aside the same way, and every good record kept.
class FilePrefs : public MemoryPrefs {
public:
    FilePrefs(std::filesystem::path file, EventLog* events, Log* log);
    void setInt(const std::string& key, int value) override;
    void deleteAll() override;
    const std::filesystem::path& file() const { return file_; }
    bool lastWriteFailed() const { return writeFailed_; }

protected:
    void changed() override;

private:
    // The good records of the file, read under the lock; bad ones are reported and set aside.
    std::map<std::string, int> readLocked();
    std::optional<std::filesystem::path> keepAside(const std::string* text);
    bool writeLocked(const std::map<std::string, int>& records);
    void warn(const std::string& text);

    std::filesystem::path file_;
    Log* log_;
    bool writeFailed_ = false;
    std::map<std::string, int> base_;   // the file as this store last read or wrote it
    std::set<std::string> mine_;        // records this run set since
    bool cleared_ = false;              // this run deleted everything since
};
// Where the app keeps its progress file: $XDG_DATA_HOME/stonefall, else ~/.local/share/stonefall.
std::filesystem::path userDataDir();

struct AdRequest {
    bool childDirected = false;
};

// The mobile advertising service. It owns the current banner and interstitial, which outlive
// scene loads; the game only holds their handles.
class Ads {
public:
    virtual ~Ads() = default;
    virtual void setPauseOnBackground(bool on) = 0;
    virtual void initialize(const std::string& appId) = 0;
    virtual int createBanner(const std::string& unitId, const std::string& size,
                             const std::string& position) = 0;
    virtual void loadBanner(int banner, const AdRequest& request) = 0;
    virtual void destroyBanner(int banner) = 0;
    virtual int createInterstitial(const std::string& unitId) = 0;
    virtual void loadInterstitial(int interstitial, const AdRequest& request) = 0;
    virtual bool isInterstitialLoaded(int interstitial) = 0;
    virtual void showInterstitial(int interstitial) = 0;
    virtual void destroyInterstitial(int interstitial) = 0;
    // 0 when there is none.
    virtual int currentBanner() const = 0;
    virtual int currentInterstitial() const = 0;
};

// Records every call; a test decides whether a requested interstitial finishes loading.
class HeadlessAds : public Ads {
public:
    explicit HeadlessAds(EventLog& events) : events_(events) {}
    void setPauseOnBackground(bool on) override;
    void initialize(const std::string& appId) override;
    int createBanner(const std::string& unitId, const std::string& size, const std::string& position) override;
    void loadBanner(int banner, const AdRequest& request) override;
    void destroyBanner(int banner) override;
    int createInterstitial(const std::string& unitId) override;
    void loadInterstitial(int interstitial, const AdRequest& request) override;
    bool isInterstitialLoaded(int interstitial) override;
    void showInterstitial(int interstitial) override;
    void destroyInterstitial(int interstitial) override;
    int currentBanner() const override { return banner_; }
    int currentInterstitial() const override { return interstitial_; }

    bool interstitialLoads = true;   // whether a load request completes
    const std::vector<std::string>& calls() const { return calls_; }

private:
    void record(std::string call);
    EventLog& events_;
    std::vector<std::string> calls_;
    int next_ = 1;
    int banner_ = 0;
    int interstitial_ = 0;
    bool interstitialLoaded_ = false;
};

// Global sound state and a record of every play; the headless engine makes no noise.
class Sound {
public:
    explicit Sound(EventLog& events) : events_(events) {}
    void played(const std::string& object, const std::string& clip, bool once);
    void stopped(const std::string& object);
    bool paused = false;
    float volume = 1.0f;
    const std::vector<std::string>& plays() const { return plays_; }
    // Where a front end with a sound device hears each clip played; empty when headless.
    std::function<void(const std::string& clip)> output;

private:
    EventLog& events_;
    std::vector<std::string> plays_;
};

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    std::mt19937& generator() { return gen_; }

private:
    std::mt19937 gen_;
};

struct AppInfo {
    std::string platform = "Headless";
    bool quitRequested = false;
};

// The advertising identifiers; the defaults are placeholders, the real ones are settings.
struct AdSettings {
    std::string appId = "placeholder-app-id";
    std::string bannerUnitId = "placeholder-banner-unit";
    std::string interstitialUnitId = "placeholder-interstitial-unit";
};

}  // namespace sf
