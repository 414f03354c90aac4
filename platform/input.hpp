#pragma once
#include <bitset>
#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;   // pixels, y up
};

// The keys the game reads, by number. Keys of other names are still held and read by name.
enum class Key : std::uint8_t { W, A, S, D, Escape };
inline constexpr std::size_t kKeyCount = 5;
// The key of a name ("w", "a", "s", "d", "escape"), if the game knows it.
std::optional<Key> keyNamed(std::string_view name);
const char* keyName(Key k);

// What the player does in one frame, as the rules read it. Known keys are bits: reading one is a
// bit test.
class Input {
public:
    bool key(Key k) const { return held_.test(std::size_t(k)); }
    bool keyDown(Key k) const { return down_.test(std::size_t(k)); }
    bool key(std::string_view name) const;
    bool keyDown(std::string_view name) const;
    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(std::size_t(i)); }
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Driver side: each frame starts with beginFrame(), then the frame's events.
    void beginFrame();
    void keyPress(const std::string& name);
    void keyRelease(const std::string& name);
    void keyPress(Key k);
    void keyRelease(Key k) { held_.reset(std::size_t(k)); }
    void touchEvent(int finger, TouchPhase phase, float x, float y);
    void pressButton(const std::string& objectName) { presses_.push_back(objectName); }
    std::vector<std::string> takePresses() { return std::exchange(presses_, {}); }
    bool hasPresses() const { return !presses_.empty(); }
    // Every held key by name.
    std::set<std::string> held() const;

private:
    std::bitset<kKeyCount> held_;
    std::bitset<kKeyCount> down_;
    std::set<std::string> otherHeld_;   // keys the game has no number for
    std::set<std::string> otherDown_;
    std::vector<Touch> touches_;
    std::vector<std::string> presses_;
};

// Feeds the engine's input at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void feed(int frame, Input& input) = 0;
};

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scripted input: one event a line, "FRAME EVENT ARGS"; '#' starts a comment.
//   10 key d down | 40 key d up | 12 escape | 5 touch began 540 800 | 5 touch 1 began 10 10
//   20 press OBJECTNAME | 0 screen 1080 1920
class InputScript : public InputSource {
public:
    struct Entry {
        int frame = 0;
        enum class Kind { KeyDown, KeyUp, Touch, Press, Screen } kind = Kind::KeyDown;
        std::string name;
        TouchPhase phase = TouchPhase::Began;
        int finger = 0;
        float x = 0, y = 0;
        int width = 0, height = 0;   // of a screen event
    };
    // The largest frame number a script may name, and the largest screen side.
    static constexpr int kMaxFrame = 2147483646;
    static constexpr int kMaxScreenPixels = 16384;
    // Throws InputScriptError naming `source` and the line.
    static InputScript parse(std::string_view text, const std::string& source);
    static InputScript fromFile(const std::string& path);
    void feed(int frame, Input& input) override;
    const std::vector<Entry>& entries() const { return entries_; }
    int lastFrame() const { return entries_.empty() ? -1 : entries_.back().frame; }

private:
    std::vector<Entry> entries_;   // sorted by frame, stable
    std::size_t next_ = 0;
};

}  // namespace sf
