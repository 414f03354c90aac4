// Scripted input: what the rules read frame by frame, and errors that name the line.
#include "tests/platform/probe.hpp"
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.hpp"

namespace platform_test {
namespace {

// One script that must be refused: its whole text, the line to be blamed, counted from 1, and a
// piece of the message that tells which rule was broken.
struct BadLine {
    const char* text;
    int line;
    const char* fragment;
};

TEST(InputScriptTest, BadLineIsAnErrorWithItsLineNumber) {
    const BadLine cases[] = {
        {"0 key d down\nx key d down", 2, "expected a frame number"},
        {"-1 escape", 1, "expected a frame number"},
        {"3", 1, "expected an event"},
        {"3 key d sideways", 1, "key NAME down|up"},
        {"3 key d", 1, "key NAME down|up"},
        {"3 escape now", 1, "takes no arguments"},
        {"3 touch began 1", 1, "touch [FINGER]"},
        {"3 touch wiggle 1 2", 1, "unknown touch phase \"wiggle\""},
        {"3 touch began x 2", 1, "pixel coordinates"},
        {"3 press", 1, "press OBJECTNAME"},
        {"3 screen 0 100", 1, "screen WIDTH HEIGHT"},
        {"3 screen 10.5 100", 1, "screen WIDTH HEIGHT"},
        {"3 jump", 1, "unknown event \"jump\""},
        {"# a comment\n\n   \n5 fly", 4, "unknown event \"fly\""},
        {"1 key a down\r\n2 key a up\r\n3 key", 3, "key NAME down|up"},
        // Numbers past what a run can reach or a screen can be.
        {"2147483647 escape", 1, "past the last frame"},
        {"2147483647 key d down", 1, "past the last frame"},
        {"2147483648 key d down", 1, "expected a frame number"},
        {"0 screen 400000000 1920", 1, "past 16384"},
        {"0 screen 2147483647 1920", 1, "past 16384"},
        {"0 screen 1080 16385", 1, "past 16384"},
        {"3 touch began nan 2", 1, "pixel coordinates"},
        {"3 touch began 1 inf", 1, "pixel coordinates"},
        {"3 touch began 1e39 2", 1, "pixel coordinates"},
        {"3 touch began 1e9 2", 1, "pixel coordinates"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            sf::InputScript::parse(c.text, "input.txt");
            // Reached only when parse accepts the text, since an error leaves the block before
            // this.
            ADD_FAILURE() << "no error";
        } catch (const sf::InputScriptError& e) {
            const std::string m = e.what();
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the file name and line, such as "input.txt:2: ".
            EXPECT_EQ(m.rfind("input.txt:" + std::to_string(c.line) + ": ", 0), 0u) << m;
            EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
        }
    }
    // A file that cannot be opened gives the same error type as a bad line, so a caller needs one
    // handler for both.
    EXPECT_THROW(sf::InputScript::fromFile("/nonexistent/input.txt"), sf::InputScriptError);
}

// The accepted side of the limits above: frame 2147483646 is the last an event may name, because
// an Escape also needs the frame after it for its release, and that still fits in an int.
TEST(InputScriptTest, TheLastFramesAndTheLargestScreenAreStillTaken) {
    auto s = sf::InputScript::parse("2147483646 escape\n0 screen 16384 16384\n", "input.txt");
    // Two lines give three entries, as the Escape becomes a press and a release. They are held in
    // frame order, so the screen line, written second, comes first.
    ASSERT_EQ(s.entries().size(), 3u);
    EXPECT_EQ(s.entries()[0].width, 16384);
    EXPECT_EQ(s.entries()[2].frame, 2147483647) << "the Escape lets go on the frame after";
    EXPECT_EQ(s.lastFrame(), 2147483647);
}

TEST(InputScriptTest, AFileTooLargeToBeAScriptIsRefusedUnread) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("stonefall-big-script-" + std::to_string(::getpid()));
    {
        // The inner block closes the stream, so the whole file is on disk before it is read.
        std::ofstream out(file, std::ios::binary);
        const std::string line = "1 key d down\n";
        // One line more than fits whole, which is always past the limit: with a limit of 100
        // bytes, 13-byte lines would give 8 lines and 104 bytes. Each line is valid by itself, so
        // size is the only ground for refusal.
        for (std::size_t n = 0; n <= sf::kMaxDataFileBytes / line.size(); ++n) out << line;
    }
    try {
        sf::InputScript::fromFile(file.string());
        ADD_FAILURE() << "no error";
    } catch (const sf::InputScriptError& e) {
        // No line number follows the file name here, because the complaint is about the file as a
        // whole.
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": larger than", 0), 0u) << e.what();
    }
    std::filesystem::remove(file);
}

// What one frame's step could read from the input. With no touch, phase is "-" and the position
// stays 0,0, so frames compare as whole values.
struct Seen {
    bool d = false, dDown = false, esc = false, escDown = false;
    int touches = 0;
    std::string phase;   // of the first touch
    float x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print both frames in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "d=" << s.d << s.dDown << " esc=" << s.esc << s.escDown << " touches=" << s.touches << " "
              << s.phase << " " << s.x << "," << s.y << " screen " << s.width << "x" << s.height;
}

const char* phaseName(sf::TouchPhase p) {
    switch (p) {
    case sf::TouchPhase::Began: return "Began";
    case sf::TouchPhase::Moved: return "Moved";
    case sf::TouchPhase::Stationary: return "Stationary";
    case sf::TouchPhase::Ended: return "Ended";
    case sf::TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value that is none of the phases listed.
    return "?";
}

TEST_F(EngineTest, ScriptedInputIsWhatTheStepsReadFrameByFrame) {
    // Lines out of frame order are fine; what counts is the frame number.
    auto script = sf::InputScript::parse(R"(
0 screen 800 600
1 key d down
3 key d up
2 escape
4 touch began 540 800
5 touch 1 began 10 20
6 touch moved 640 810
6 touch 1 canceled 10 20
8 touch ended 640 810
7 press Start Button   # a name with a space
)",
                                         "script");
    // Frame 8 is the highest number in the script, although the line for frame 7 is written last.
    EXPECT_EQ(script.lastFrame(), 8);
    // The engine is given the script's address, so the script has to stay alive while the frames
    // run.
    e().setInputSource(&script);
    g.load(probes({"P"}));
    std::vector<Seen> seen;
    hook() = [&](Probe&, std::string_view step) {
        if (step != "frame") return;
        const sf::Input& in = e().input();
        Seen s{in.key("d"), in.keyDown("d"), in.key("escape"), in.keyDown("escape"), in.touchCount(), "-", 0, 0,
               in.screenWidth, in.screenHeight};
        // Only the first touch is noted; the second finger shows up in the count alone.
        if (in.touchCount() > 0) {
            s.phase = phaseName(in.touch(0).phase);
            s.x = in.touch(0).x;
            s.y = in.touch(0).y;
        }
        seen.push_back(s);
    };
    // Ten frames cover 0 to 9, one past the script's end, to show that the ended touch is gone by
    // then.
    g.run(10);

    // A key reads as newly down for one frame and as held until its release: d in frames 1 and 2.
    // Escape lasts one frame by itself. A touch with no event in a frame is Stationary, and one
    // that ends or is canceled still counts in that frame: the second finger, canceled in 6,
    // leaves the count at 2 there and 1 in frame 7.
    const std::vector<Seen> expected = {
        {false, false, false, false, 0, "-", 0, 0, 800, 600},
        {true, true, false, false, 0, "-", 0, 0, 800, 600},
        {true, false, true, true, 0, "-", 0, 0, 800, 600},
        {false, false, false, false, 0, "-", 0, 0, 800, 600},
        {false, false, false, false, 1, "Began", 540, 800, 800, 600},
        {false, false, false, false, 2, "Stationary", 540, 800, 800, 600},
        {false, false, false, false, 2, "Moved", 640, 810, 800, 600},
        {false, false, false, false, 1, "Stationary", 640, 810, 800, 600},
        {false, false, false, false, 1, "Ended", 640, 810, 800, 600},
        {false, false, false, false, 0, "-", 0, 0, 800, 600},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t f = 0; f < expected.size(); ++f) EXPECT_EQ(seen[f], expected[f]) << "frame " << f;

    // The press reached the engine with its whole name; there is no such button here.
    ASSERT_EQ(e().log().warnings().size(), 1u);
    // The closing quote directly after the name shows that the spaces and the comment behind it in
    // the script were cut off.
    EXPECT_NE(e().log().warnings()[0].find("\"Start Button\""), std::string::npos) << e().log().warnings()[0];
}

}  // namespace
}  // namespace platform_test
