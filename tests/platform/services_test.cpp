// Services: preferences (in memory and on file), ads, sound, random and the log.
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/files.hpp"

#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the text compares byte for byte with what was written. A file that
// cannot be opened also gives an empty string, so an empty result does not prove that the file
// exists.
std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Owns a fresh folder for one test and removes it at the end. The test name and the process id are
// both in the folder name, so tests running in parallel processes do not share files.
class Scratch {
public:
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("stonefall-prefs-") + info->name() + "-" + std::to_string(::getpid());
        // Parameterized tests have names such as
        // "LeavesTheStoredFileAsItWasAndIsReported/FolderReadOnly". Left in, the slash would split
        // the name into two nested folders, and only the inner one would be removed.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir = fs::temp_directory_path() / name;
        // Process ids are reused, so a run that was killed may have left a folder of the same
        // name. It has to go before the new one is made, or old files would be read as stored
        // progress.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "progress.json";
    }
    ~Scratch() {
        // The error-code overloads keep the destructor from throwing. Write permission comes back
        // first, because the entries of a read-only folder cannot be deleted.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path dir, file;
    // Must stay above log: members are built in declaration order, and log is built from events.
    sf::EventLog events;
    sf::Log log{events};
    fs::path tmp() const { return fs::path(file.string() + ".tmp"); }
    // Path of the n-th file set aside: corrupt() ends in "progress.json.corrupt" and corrupt(2) in
    // "progress.json.corrupt.2". The first one carries no number.
    fs::path corrupt(int n = 0) const {
        return fs::path(file.string() + ".corrupt" + (n ? "." + std::to_string(n) : std::string()));
    }
    // Matches by prefix, so temporary names with more text after ".tmp" are found too. It looks in
    // the folder of the current file, which follows a test that points file elsewhere; that folder
    // must exist, or the iterator throws.
    std::vector<fs::path> temporaries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind("progress.json.tmp", 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST(PrefsTest, MemoryPrefsStoreIntegersAndRecordChanges) {
    sf::EventLog events;
    sf::MemoryPrefs p(&events);
    EXPECT_FALSE(p.hasKey("stars"));
    // An absent key reads as 0 unless the caller passes a default, so only hasKey or an unusual
    // default such as -1 tells "absent" from "stored 0".
    EXPECT_EQ(p.getInt("stars"), 0);
    EXPECT_EQ(p.getInt("stars", -1), -1);
    p.setInt("stars", 3);
    p.setInt("stars", 5);
    EXPECT_TRUE(p.hasKey("stars"));
    EXPECT_EQ(p.getInt("stars", -1), 5);
    p.deleteAll();
    EXPECT_FALSE(p.hasKey("stars"));
    // Each set is logged, including the value that was overwritten at once, while the reads and
    // hasKey calls leave no entry.
    EXPECT_EQ(events.texts("prefs"), (std::vector<std::string>{"set stars 3", "set stars 5", "delete all"}));
}

TEST(PrefsTest, FilePrefsWriteWholeFilesAndReadThemBack) {
    Scratch s;
    s.file = s.dir / "deeper" / "progress.json";   // the folder is made on the first write
    {
        sf::FilePrefs p(s.file, &s.events, &s.log);
        EXPECT_FALSE(p.hasKey("level"));
        p.setInt("level", 4);
        // A stored zero is a real record. It is read back below with a default of -1, so losing it
        // would show.
        p.setInt("stars-1", 0);
        EXPECT_FALSE(p.lastWriteFailed());
        EXPECT_TRUE(s.temporaries().empty()) << "no temporary file is left behind";
    }
    // The first store is gone by now, so these values can only come from the disk.
    sf::FilePrefs again(s.file, &s.events, &s.log);
    EXPECT_EQ(again.getInt("level"), 4);
    EXPECT_EQ(again.getInt("stars-1", -1), 0);
    again.deleteAll();
    EXPECT_FALSE(sf::FilePrefs(s.file, nullptr, nullptr).hasKey("level"));
    EXPECT_TRUE(s.log.warnings().empty());
}

struct WriteFailure {
    const char* label;
    // A plain function pointer, so the lambdas given for it must not capture anything; all they
    // need comes through the Scratch.
    bool (*breakWrites)(const Scratch&);   // false: cannot be set up here
};

class FailedWriteTest : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(FailedWriteTest, LeavesTheStoredFileAsItWasAndIsReported) {
    Scratch s;
    sf::FilePrefs(s.file, nullptr, nullptr).setInt("level", 1);
    const std::string before = slurp(s.file);
    ASSERT_FALSE(before.empty());

    // Opened while the folder is still writable, so the load succeeds without a warning and the
    // single warning expected below belongs to the failed write.
    sf::FilePrefs p(s.file, &s.events, &s.log);
    if (!GetParam().breakWrites(s)) GTEST_SKIP() << "cannot make writes fail as this user";
    p.setInt("level", 2);
    EXPECT_TRUE(p.lastWriteFailed());
    EXPECT_EQ(p.getInt("level"), 2) << "the running game keeps the value";
    // The new value lives in memory only: p answers 2 while the file still holds the bytes written
    // for 1.
    EXPECT_EQ(slurp(s.file), before);
    ASSERT_EQ(s.log.warnings().size(), 1u);
    EXPECT_NE(s.log.warnings()[0].find(s.file.string()), std::string::npos) << s.log.warnings()[0];
    EXPECT_FALSE(fs::is_regular_file(s.tmp()));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, FailedWriteTest,
    ::testing::Values(WriteFailure{"FolderReadOnly",
                                   [](const Scratch& s) {
                                       if (::geteuid() == 0) return false;   // root writes anyway
                                       // This replaces the permissions rather than adding to them.
                                       // The owner can still list the folder and read the stored
                                       // file, but no new file can be created or renamed there.
                                       fs::permissions(s.dir, fs::perms::owner_read | fs::perms::owner_exec);
                                       return true;
                                   }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PrefsTest, PathThatIsAFolderIsLeftAloneAndWritesAreReported) {
    Scratch s;
    // The store's path is now a folder with something in it, so it can neither be read as a file
    // nor replaced by one.
    fs::create_directories(s.file / "inside");
    sf::FilePrefs p(s.file, &s.events, &s.log);
    EXPECT_FALSE(p.hasKey("level"));
    EXPECT_TRUE(fs::is_directory(s.file / "inside")) << "not moved aside, not touched";
    EXPECT_FALSE(fs::exists(s.corrupt()));
    // Loading may warn more than once, so the count is taken here and the write is checked for
    // exactly one more.
    const auto warned = s.log.warnings().size();
    EXPECT_GE(warned, 1u);
    p.setInt("level", 3);
    EXPECT_TRUE(p.lastWriteFailed());
    EXPECT_EQ(s.log.warnings().size(), warned + 1);
    EXPECT_TRUE(fs::is_directory(s.file / "inside"));
}

TEST(PrefsTest, CorruptFileIsSetAsideReportedAndTheStoreStartsEmpty) {
    // In order: cut off in the middle, a root that is not an object, no text at all, a bare
    // string, and a complete object with text after it. The last one has a readable "level", which
    // must still not be taken over.
    const char* contents[] = {"{\"level\": ", "[1, 2]", "", "\"level\"", "{\"level\": 3} trailing"};
    for (const char* text : contents) {
        SCOPED_TRACE(text);
        Scratch s;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the store opens the file.
        std::ofstream(s.file, std::ios::binary) << text;
        sf::FilePrefs p(s.file, &s.events, &s.log);
        EXPECT_FALSE(p.hasKey("level")) << "nothing half-read";
        EXPECT_TRUE(p.values().empty());
        EXPECT_EQ(slurp(s.corrupt()), text) << "the bad file is kept as it was";
        EXPECT_FALSE(fs::exists(s.file));
        ASSERT_EQ(s.log.warnings().size(), 1u);
        EXPECT_NE(s.log.warnings()[0].find(s.corrupt().string()), std::string::npos) << s.log.warnings()[0];

        // The path is free after the bad file was moved, so this write creates a new file and must
        // leave the one set aside alone.
        p.setInt("level", 1);
        EXPECT_EQ(sf::FilePrefs(s.file, nullptr, nullptr).getInt("level"), 1) << "a fresh file follows";
        EXPECT_EQ(slurp(s.corrupt()), text);
    }
}

// One bad record costs that record only: the good ones stay, each bad one is reported, and the
// file as it was is kept aside for whoever wants the rest back.
TEST(PrefsTest, ABadRecordIsLeftOutAndReportedAndTheGoodOnesKept) {
    // Only plain whole numbers from zero up that fit an int count as records. 2.0 is refused for
    // its notation although its value is whole, and 4294967299 is 2^32 + 3, which would turn into
    // 3 if it were cut to 32 bits.
    const char* bad[] = {"\"3\"", "2.0", "2.5", "4294967299", "-7", "true", "null", "[1]", "{}"};
    for (const char* value : bad) {
        SCOPED_TRACE(value);
        Scratch s;
        const std::string text = std::string("{\"azt1\": ") + value + ", \"azt2\": 2, \"Diamcsd1\": 0}";
        std::ofstream(s.file, std::ios::binary) << text;
        sf::FilePrefs p(s.file, &s.events, &s.log);
        EXPECT_FALSE(p.hasKey("azt1"));
        EXPECT_EQ(p.getInt("azt2"), 2);
        EXPECT_EQ(p.getInt("Diamcsd1", -1), 0);
        ASSERT_EQ(s.log.warnings().size(), 1u);
        EXPECT_NE(s.log.warnings()[0].find("\"azt1\""), std::string::npos) << s.log.warnings()[0];
        EXPECT_NE(s.log.warnings()[0].find(s.corrupt().string()), std::string::npos) << s.log.warnings()[0];
        EXPECT_EQ(slurp(s.corrupt()), text) << "the file as it was";
        // The bad value is not written back as some other number.
        sf::EventLog later;
        sf::Log laterLog(later);
        // p has stored nothing itself, yet this second load finds the good records and has nothing
        // to warn about. So loading already wrote a file without the bad record.
        sf::FilePrefs again(s.file, &later, &laterLog);
        EXPECT_FALSE(again.hasKey("azt1"));
        EXPECT_EQ(again.getInt("azt2"), 2);
        EXPECT_TRUE(laterLog.warnings().empty());
    }
}

TEST(PrefsTest, AFileSetAsideIsNeverOverwrittenByTheNext) {
    Scratch s;
    const std::string first = "{\"azt1\": \"3\"}", second = "not json", third = "{\"azt2\": -1}";
    // The first and third texts hold one bad record, the second cannot be parsed. Both kinds share
    // one series of names: .corrupt, .corrupt.1, .corrupt.2.
    for (const std::string& text : {first, second, third}) {
        std::ofstream(s.file, std::ios::binary | std::ios::trunc) << text;
        sf::FilePrefs p(s.file, &s.events, &s.log);
    }
    EXPECT_EQ(slurp(s.corrupt()), first);
    EXPECT_EQ(slurp(s.corrupt(1)), second);
    EXPECT_EQ(slurp(s.corrupt(2)), third);
}

TEST(PrefsTest, AFileTooLargeToBeProgressIsSetAsideUnread) {
    Scratch s;
    {
        std::ofstream out(s.file, std::ios::binary);
        // The padding alone is as long as the limit, so the text around it takes the file over.
        // The JSON is well formed, which leaves the size as the reason for refusing the whole
        // file.
        out << "{\"azt1\": 3, \"pad\": \"" << std::string(sf::kMaxDataFileBytes, 'x') << "\"}";
    }
    // Measured before the store opens, because the file is moved away during loading.
    const auto size = fs::file_size(s.file);
    sf::FilePrefs p(s.file, &s.events, &s.log);
    EXPECT_TRUE(p.values().empty());
    EXPECT_FALSE(fs::exists(s.file));
    EXPECT_EQ(fs::file_size(s.corrupt()), size);
    ASSERT_EQ(s.log.warnings().size(), 1u);
    EXPECT_NE(s.log.warnings()[0].find("too large"), std::string::npos) << s.log.warnings()[0];
}

// Two games on one file: each write re-reads the file under its lock, so neither loses what the
// other stored, and a record both changed keeps the higher stars.
TEST(PrefsTest, TwoGamesOnOneFileKeepEachOthersRecords) {
    Scratch s;
    sf::FilePrefs(s.file, nullptr, nullptr).setInt("azt1", 1);
    sf::FilePrefs a(s.file, nullptr, nullptr), b(s.file, nullptr, nullptr);
    a.setInt("azt1", 3);
    // b read 1 and wants 2, but the file holds 3 by now. Both games changed the record, so the
    // higher value stays.
    b.setInt("azt1", 2);   // b still thinks the record is 1
    b.setInt("azt2", 2);
    a.setInt("azt3", 1);
    sf::FilePrefs after(s.file, nullptr, nullptr);
    EXPECT_EQ(after.values(), (std::map<std::string, int>{{"azt1", 3}, {"azt2", 2}, {"azt3", 1}}));
    EXPECT_EQ(a.getInt("azt2"), 2) << "a sees b's record after its own next write";
    EXPECT_TRUE(s.temporaries().empty());
    // One game alone may still lower its own record (a count that went down).
    after.setInt("azt2", 1);
    EXPECT_EQ(sf::FilePrefs(s.file, nullptr, nullptr).getInt("azt2"), 1);
    // Starting a new game clears the file, whatever the other game read.
    b.deleteAll();
    EXPECT_TRUE(sf::FilePrefs(s.file, nullptr, nullptr).values().empty());
}

TEST(PrefsTest, ATemporaryFileThatCannotBeMadeFailsTheWriteAndKeepsTheFile) {
    Scratch s;
    // The store's own name fits in the folder; its temporary name is past what a name may be.
    const fs::path longName = s.dir / (std::string(245, 'p') + ".json");
    std::ofstream(longName, std::ios::binary) << "{\"level\": 1}\n";
    sf::FilePrefs p(longName, &s.events, &s.log);
    EXPECT_EQ(p.getInt("level"), 1);
    p.setInt("level", 2);
    EXPECT_TRUE(p.lastWriteFailed());
    EXPECT_EQ(slurp(longName), "{\"level\": 1}\n");
    EXPECT_EQ(s.log.warnings().size(), 1u);
}

TEST_F(EngineTest, HeadlessAdsRecordEveryCallAndOwnTheAdsAcrossSceneLoads) {
    g.content.addScene("Next", 1, probes({"N"}));
    g.load(probes({"A"}));
    // The reference is used on both sides of the scene change, so the ads object has to belong to
    // the engine and not to the scene.
    sf::Ads& ads = e().ads();
    sf::HeadlessAds& headless = *e().headlessAds();
    ads.setPauseOnBackground(true);
    ads.initialize(e().adSettings().appId);
    const int banner = ads.createBanner("unit-b", "SMART_BANNER", "Bottom");
    ads.loadBanner(banner, sf::AdRequest{});
    const int inter = ads.createInterstitial("unit-i");
    ads.loadInterstitial(inter, sf::AdRequest{});
    EXPECT_NE(banner, 0);
    EXPECT_NE(inter, 0);
    EXPECT_NE(banner, inter);

    // The new scene is checked only after a frame has run; the ad handles must then still be the
    // ones made in the old scene.
    e().loadScene("Next");
    frame();
    ASSERT_EQ(e().activeSceneName(), "Next");
    EXPECT_EQ(ads.currentBanner(), banner);
    EXPECT_EQ(ads.currentInterstitial(), inter);
    // Asking whether an ad is loaded is itself recorded as a call, so adding or removing such a
    // check changes the list expected below. The currentBanner and currentInterstitial queries are
    // not recorded.
    EXPECT_TRUE(ads.isInterstitialLoaded(inter));
    ads.showInterstitial(inter);
    ads.destroyInterstitial(inter);
    EXPECT_EQ(ads.currentInterstitial(), 0);
    EXPECT_FALSE(ads.isInterstitialLoaded(inter));

    headless.interstitialLoads = false;   // the network never answers
    const int second = ads.createInterstitial("unit-i");
    ads.loadInterstitial(second, sf::AdRequest{});
    EXPECT_FALSE(ads.isInterstitialLoaded(second));
    ads.destroyBanner(banner);
    EXPECT_EQ(ads.currentBanner(), 0);

    // The expected lines are built from the returned handles, so the test requires them to be
    // distinct and nonzero but fixes no particular numbers.
    const std::string b = std::to_string(banner), i = std::to_string(inter), i2 = std::to_string(second);
    EXPECT_EQ(headless.calls(), (std::vector<std::string>{
                                    "pause-on-background true",
                                    "initialize placeholder-app-id",
                                    "banner " + b + " create unit-b SMART_BANNER Bottom",
                                    "banner " + b + " load child-directed=false",
                                    "interstitial " + i + " create unit-i",
                                    "interstitial " + i + " load child-directed=false",
                                    "interstitial " + i + " is-loaded true",
                                    "interstitial " + i + " show",
                                    "interstitial " + i + " destroy",
                                    "interstitial " + i + " is-loaded false",
                                    "interstitial " + i2 + " create unit-i",
                                    "interstitial " + i2 + " load child-directed=false",
                                    "interstitial " + i2 + " is-loaded false",
                                    "banner " + b + " destroy",
                                }));
    // The shared event log must carry the same lines in the same order as the ads object's own
    // list.
    EXPECT_EQ(e().events().texts("ads"), headless.calls());
}

TEST_F(EngineTest, SoundIsRecordedAndItsGlobalStateSurvivesSceneLoads) {
    g.content.addScene("Next", 1, probes({"N"}));
    g.load(json(R"({"objects": [{"name": "Gun", "sound": {"clip": "bang", "length": 1.5}},
                               {"name": "Mute"}]})"));
    sf::SoundSource& gun = *g.obj("Gun").sound;
    EXPECT_EQ(gun.length(), 1.5f);
    gun.play();
    EXPECT_TRUE(gun.playing);
    gun.playOneShot("click");
    gun.stop();
    EXPECT_FALSE(gun.playing);
    sf::SoundSource& mute = g.obj("Mute").addSound();
    EXPECT_EQ(mute.length(), 0.0f) << "no clip, no length";
    // plays() lists what was started, both ways of playing included. The stop appears only in the
    // event log, checked next.
    EXPECT_EQ(e().sound().plays(), (std::vector<std::string>{"Gun play bang", "Gun once click"}));
    EXPECT_EQ(e().events().texts("sound"), (std::vector<std::string>{"Gun play bang", "Gun once click", "Gun stop"}));

    // Pause and volume belong to the engine's sound object and not to a source, so they outlive
    // the objects of the scene.
    e().sound().paused = true;
    e().sound().volume = 0.25f;
    e().loadScene("Next");
    frame();
    ASSERT_EQ(e().activeSceneName(), "Next");
    EXPECT_TRUE(e().sound().paused);
    EXPECT_EQ(e().sound().volume, 0.25f);
}

TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
    sf::Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        // The draws are interleaved, so equal sequences also show that the generators share no
        // state.
        da.push_back(a.range(3, 7));
        db.push_back(b.range(3, 7));
        dc.push_back(c.range(3, 7));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    for (int v : da) {
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
    }
    // The upper bound is excluded: range(3, 7) gives 3 to 6, and both ends must turn up within the
    // 50 draws.
    EXPECT_NE(std::find(da.begin(), da.end(), 3), da.end());
    EXPECT_NE(std::find(da.begin(), da.end(), 6), da.end());
    // An empty or reversed range gives its first argument instead of failing.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
    // Seeding again restarts the sequence from its first draw, however many were taken before.
    a.seed(42);
    EXPECT_EQ(a.range(3, 7), da[0]);
}

TEST_F(EngineTest, LogCapturesLinesAndWarningsWithTheirFrame) {
    g.load(probes({"A"}));
    e().log().line("hello");
    // Frames count from zero, so after two of them a warning logged between frames carries number
    // 1.
    g.run(2);
    e().log().warn("careful");
    EXPECT_EQ(e().log().lines(), (std::vector<std::string>{"hello"}));
    EXPECT_EQ(e().log().warnings(), (std::vector<std::string>{"careful"}));
    const auto& all = e().events().all();
    // Finds the first event of a kind. The result may be the end iterator, so each use is guarded
    // by an ASSERT before it is dereferenced.
    auto find = [&](const std::string& kind) {
        return std::find_if(all.begin(), all.end(), [&](const sf::Event& ev) { return ev.kind == kind; });
    };
    ASSERT_NE(find("log"), all.end());
    EXPECT_EQ(find("log")->text, "hello");
    ASSERT_NE(find("warn"), all.end());
    EXPECT_EQ(find("warn")->frame, 1) << "the last frame that ran";
    EXPECT_EQ(e().platform(), "Headless");
    e().quit();
    EXPECT_TRUE(e().app().quitRequested);
}

}  // namespace
}  // namespace platform_test
