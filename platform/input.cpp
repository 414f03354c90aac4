/*
 * Turns key, touch, button and screen events into state that rules poll once a frame, and replays
 * such events from a text script. A key name is first looked up among the known keys, which live
 * as bits; other names go to string sets that follow the same held and just-pressed rules. A
 * script is parsed whole, sorted by frame and then handed over bit by bit as frames come due,
 * through the same event calls any other driver can use. Each frame's events must follow
 * beginFrame(), which drops what lasts only one frame.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/files.hpp"

namespace sf {

namespace {

// Indexed by the numeric value of Key, so the order must follow the enum: keyNamed() casts an
// index straight back to a Key.
constexpr const char* kKeyNames[kKeyCount] = {"w", "a", "s", "d", "escape"};

}  // namespace

// The match is exact, case included: "W" is not a known key and is tracked by name instead.
std::optional<Key> keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) return Key(i);
    return std::nullopt;
}

const char* keyName(Key k) { return std::size_t(k) < kKeyCount ? kKeyNames[std::size_t(k)] : ""; }

bool Input::key(std::string_view name) const {
    if (auto k = keyNamed(name)) return key(*k);
    return otherHeld_.count(std::string(name)) != 0;
}

bool Input::keyDown(std::string_view name) const {
    if (auto k = keyNamed(name)) return keyDown(*k);
    return otherDown_.count(std::string(name)) != 0;
}

std::set<std::string> Input::held() const {
    std::set<std::string> all = otherHeld_;
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (held_.test(i)) all.insert(kKeyNames[i]);
    return all;
}

// Held keys and waiting button presses carry over; presses stay until takePresses() collects them.
// A touch that ended last frame was kept so rules could see it end, and goes now. The others
// become Stationary, so a finger without a new event does not read as Began twice.
void Input::beginFrame() {
    down_.reset();
    if (!otherDown_.empty()) otherDown_.clear();
    if (!touches_.empty()) {
        std::erase_if(touches_, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    }
}

void Input::keyPress(Key k) {
    // Test before setting: a repeated press of a key already held is no new key down.
    if (!held_.test(std::size_t(k))) down_.set(std::size_t(k));
    held_.set(std::size_t(k));
}

void Input::keyPress(const std::string& name) {
    if (auto k = keyNamed(name)) return keyPress(*k);
    if (otherHeld_.insert(name).second) otherDown_.insert(name);
}

// The just-pressed mark stays, so a key pressed and released within one frame still answers
// keyDown() for that frame, though key() is false.
void Input::keyRelease(const std::string& name) {
    if (auto k = keyNamed(name)) return keyRelease(*k);
    otherHeld_.erase(name);
}

// Each finger has one entry, and a later event in the same frame overwrites its phase and
// position. An unknown finger is added in whatever phase it arrives.
void Input::touchEvent(int finger, TouchPhase phase, float x, float y) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == finger; });
    if (it == touches_.end()) {
        touches_.push_back({finger, phase, x, y});
        return;
    }
    it->phase = phase;
    it->x = x;
    it->y = y;
}

namespace {

// The whole word must be a number in int range: "12x" and "+5" are both refused.
bool toInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Touches land on the screen or a little off it; anything else is no pixel at all.
constexpr float kMaxTouchPixel = float(InputScript::kMaxScreenPixels) * 4;

// std::stof throws on words that are no number or out of range, and accepts "nan" and "inf", hence
// the finite test. The limit is 16384 * 4 = 65536 either side of zero.
bool toFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out) && std::fabs(out) <= kMaxTouchPixel;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& source) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Always throws, so the code after a failed check may rely on that check having held.
        auto fail = [&](const std::string& why) {
            throw InputScriptError(source + ":" + std::to_string(lineNo) + ": " + why);
        };
        Entry e;
        if (!toInt(w[0], e.frame) || e.frame < 0) fail("expected a frame number, found \"" + w[0] + "\"");
        // The last int frame has no frame after it (an Escape lets go there), and no run
        // counts that far.
        if (e.frame > kMaxFrame) fail("frame " + w[0] + " is past the last frame, " + std::to_string(kMaxFrame));
        if (w.size() < 2) fail("expected an event after the frame number");
        const std::string& ev = w[1];
        if (ev == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) fail("expected \"key NAME down|up\"");
            e.kind = w[3] == "down" ? Entry::Kind::KeyDown : Entry::Kind::KeyUp;
            e.name = w[2];
        } else if (ev == "escape") {
            if (w.size() != 2) fail("\"escape\" takes no arguments");
            e.kind = Entry::Kind::KeyDown;
            e.name = "escape";
            // One line makes two entries: "12 escape" presses at frame 12 and releases at 13. The
            // continue below skips the shared push at the end of the loop.
            Entry up = e;
            up.kind = Entry::Kind::KeyUp;
            up.frame = e.frame + 1;
            script.entries_.push_back(e);
            script.entries_.push_back(up);
            continue;
        } else if (ev == "touch") {
            std::size_t i = 2;
            // The finger is optional and defaults to 0. "5 touch began 540 800" leaves i at 2 and
            // needs 5 words; "5 touch 1 began 10 10" moves i to 3 and needs 6.
            if (w.size() > i && toInt(w[i], e.finger)) ++i;
            if (w.size() != i + 3) fail("expected \"touch [FINGER] began|moved|stationary|ended|canceled X Y\"");
            const std::string& ph = w[i];
            if (ph == "began") e.phase = TouchPhase::Began;
            else if (ph == "moved") e.phase = TouchPhase::Moved;
            else if (ph == "stationary") e.phase = TouchPhase::Stationary;
            else if (ph == "ended") e.phase = TouchPhase::Ended;
            else if (ph == "canceled" || ph == "cancelled") e.phase = TouchPhase::Canceled;
            else fail("unknown touch phase \"" + ph + "\"");
            if (!toFloat(w[i + 1], e.x) || !toFloat(w[i + 2], e.y)) fail("expected pixel coordinates");
            e.kind = Entry::Kind::Touch;
        } else if (ev == "press") {
            if (w.size() < 3) fail("expected \"press OBJECTNAME\"");
            e.kind = Entry::Kind::Press;
            // Object names may hold spaces.
            auto at = line.find(w[2], line.find("press") + 5);
            // Taken from the raw line, as the split words have lost their spacing. The search
            // starts after "press", so in "20 press 20" the name is not found in the frame number.
            e.name = line.substr(at);
            // Drops blanks left before a '#' comment and the '\r' of a Windows line ending, which
            // would otherwise become part of the name.
            while (!e.name.empty() && (e.name.back() == ' ' || e.name.back() == '\r' || e.name.back() == '\t'))
                e.name.pop_back();
        } else if (ev == "screen") {
            int wpx = 0, hpx = 0;
            if (w.size() != 4 || !toInt(w[2], wpx) || !toInt(w[3], hpx) || wpx <= 0 || hpx <= 0)
                fail("expected \"screen WIDTH HEIGHT\" in whole pixels");
            if (wpx > kMaxScreenPixels || hpx > kMaxScreenPixels)
                fail("a screen of " + w[2] + " x " + w[3] + " pixels is past " + std::to_string(kMaxScreenPixels) +
                     " on a side");
            e.kind = Entry::Kind::Screen;
            e.width = wpx;
            e.height = hpx;
        } else {
            fail("unknown event \"" + ev + "\"");
        }
        script.entries_.push_back(e);
    }
    // Lines may come in any order, but feed() stops at the first entry not yet due, so it needs
    // them sorted. Stability keeps file order within a frame, where a down and an up of one key
    // must not swap.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::fromFile(const std::string& path) {
    std::string text;
    ReadStatus status = readSmallFile(path, text);
    if (status == ReadStatus::CannotRead) throw InputScriptError(path + ": cannot read the input script");
    if (status != ReadStatus::Ok) throw InputScriptError(path + ": " + readFailure(status) + "; not an input script");
    return parse(text, path);
}

// Hands over each entry once, as next_ only moves forward. Entries of skipped frames are not lost:
// they arrive together at the next call.
void InputScript::feed(int frame, Input& input) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) {
        const Entry& e = entries_[next_++];
        switch (e.kind) {
        case Entry::Kind::KeyDown: input.keyPress(e.name); break;
        case Entry::Kind::KeyUp: input.keyRelease(e.name); break;
        case Entry::Kind::Touch: input.touchEvent(e.finger, e.phase, e.x, e.y); break;
        case Entry::Kind::Press: input.pressButton(e.name); break;
        case Entry::Kind::Screen:
            input.screenWidth = e.width;
            input.screenHeight = e.height;
            break;
        }
    }
}

}  // namespace sf
