// Bad scene data: every error names the file and the place in it, and the engine goes on.
#include <fstream>
#include <unistd.h>

#include "platform/files.hpp"
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

// Feeds good and bad scene data to the loader and checks what it builds or what its error says.
// One table goes straight into the engine as parsed JSON; the other is written to a temporary
// folder and read back through the content loader. Data that is well formed but wrong is reported
// as file, JSON path and reason, while broken JSON text is reported as file, line and column. The
// engine tests load a good scene after a failure, to show that the failed one left nothing in the
// way. The last tests cover size and depth limits and objects placed from templates.
struct BadScene {
    const char* label;
    const char* data;
    // The test puts ": " on both sides of this, so it must be the whole path: "/objects/1" does
    // not match a message about "/objects/1/position".
    const char* path;       // JSON path the message must name
    // Looked for anywhere in the message, so part of the wording is enough.
    const char* fragment;   // and what it must say
};

// Two good objects first, so the bad part is never at the root by accident.
const BadScene kBadScenes[] = {
    {"UnknownObjectKey", R"({"objects": [{"name": "A"}, {"name": "B", "positon": [1, 2]}]})", "/objects/1",
     "unknown key \"positon\""},
    {"UnknownBehaviourType", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Nope"}]}]})",
     "/objects/0/behaviours/1", "unknown behaviour type \"Nope\""},
    {"UnknownBehaviourKey", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "feilds": {}}]}]})",
     "/objects/0/behaviours/0", "unknown key \"feilds\""},
    {"UnknownField", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"speeed": 1}}]}]})",
     "/objects/0/behaviours/0/fields/speeed", "has no field \"speeed\""},
    {"WholeNumberExpected",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"value": "seven"}}]}]})",
     "/objects/0/behaviours/0/fields/value", "expected a whole number"},
    {"WholeNumberNotFraction",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"value": 2.5}}]}]})",
     "/objects/0/behaviours/0/fields/value", "expected a whole number"},
    {"WholeNumberTooBig",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Other", "fields": {"n": 4294967297}}]}]})",
     "/objects/0/behaviours/0/fields/n", "out of range"},
    {"WholeNumberBelowZeroForUnsigned",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Other", "fields": {"small": -1}}]}]})",
     "/objects/0/behaviours/0/fields/small", "out of range"},
    {"UnknownTextResource",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Other", "fields": {"level": "levels/none"}}]}]})",
     "/objects/0/behaviours/0/fields/level", "no text resource named \"levels/none\""},
    {"NumberExpected", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"speed": "1"}}]}]})",
     "/objects/0/behaviours/0/fields/speed", "expected a number"},
    {"BoolExpected", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"flag": 1}}]}]})",
     "/objects/0/behaviours/0/fields/flag", "expected true or false"},
    {"StringExpected", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"label": 5}}]}]})",
     "/objects/0/behaviours/0/fields/label", "expected a string"},
    {"PositionField", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"spot": [1]}}]}]})",
     "/objects/0/behaviours/0/fields/spot", "expected [x, y]"},
    {"UnknownLinkTarget",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"other": "Nobody"}}]}]})",
     "/objects/0/behaviours/0/fields/other", "no object or template named \"Nobody\""},
    {"LinkToWrongType", R"({"objects": [{"name": "O", "behaviours": [{"type": "Other"}]},
        {"name": "A", "behaviours": [{"type": "Probe", "fields": {"peer": "O"}}]}]})",
     "/objects/1/behaviours/0/fields/peer", "no behaviour of the linked type"},
    {"UnknownTargetInLinkList",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"many": ["A", "Nobody"]}}]}]})",
     "/objects/0/behaviours/0/fields/many", "\"Nobody\""},
    {"NoName", R"({"objects": [{"name": "A"}, {"position": [1, 2]}]})", "/objects/1", "needs a \"name\""},
    {"BadPosition", R"({"objects": [{"name": "A", "position": [1, "x"]}]})", "/objects/0/position", "numbers"},
    // Positions become whole cells: past any int (or any float) they are no position at all.
    {"PositionPastAnyInt", R"({"objects": [{"name": "A"}, {"name": "B", "position": [3e9, 0]}]})",
     "/objects/1/position", "out of range"},
    {"PositionPastAnyFloat", R"({"objects": [{"name": "A", "positions": [[1, 2], [1e39, 0]]}]})",
     "/objects/0/positions/1", "out of range"},
    {"PositionFieldPastRange",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"spot": [0, -2e6]}}]}]})",
     "/objects/0/behaviours/0/fields/spot", "out of range"},
    {"NumberFieldPastAnyFloat",
     R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
     "/objects/0/behaviours/0/fields/speed", "out of range"},
    {"ScalePastRange", R"({"objects": [{"name": "A", "scale": [1e7, 1]}]})", "/objects/0/scale", "out of range"},
    {"RotationPastRange", R"({"objects": [{"name": "A", "rotation": -1e300}]})", "/objects/0/rotation", "degrees"},
    {"UnknownAnimator", R"({"objects": [{"name": "A", "animator": "nope"}]})", "/objects/0/animator",
     "no animator graph named \"nope\""},
    {"SpriteFieldType", R"({"objects": [{"name": "A", "sprite": {"name": "s", "flipX": "yes"}}]})",
     "/objects/0/sprite", "bad value"},
    {"UnknownParent", R"({"objects": [{"name": "A", "parent": "Nobody"}]})", "/objects/0/parent", "\"Nobody\""},
    {"ParentCycle", R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
     "/objects/1/parent", "its own parent"},
    {"ButtonUnknownOperation", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}]},
        {"name": "Btn", "button": {"onClick": [{"object": "A", "op": "Jump"}]}}]})",
     "/objects/1/button/onClick/0", "no operation \"Jump\""},
    {"ButtonUnknownObject", R"({"objects": [{"name": "Btn", "button": {"onClick": [{"object": "Z", "op": "Ping"}]}}]})",
     "/objects/0/button/onClick/0", "no object named \"Z\""},
    {"ButtonArgumentNotAWholeNumber", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}]},
        {"name": "Btn", "button": {"onClick": [{"object": "A", "op": "Add", "arg": "three"}]}}]})",
     "/objects/1/button/onClick/0/arg", "whole number"},
    {"ButtonArgumentOutOfRange", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe"}]},
        {"name": "Btn", "button": {"onClick": [{"object": "A", "op": "Add", "arg": 99999999999}]}}]})",
     "/objects/1/button/onClick/0/arg", "whole number"},
    {"ObjectsNotAList", R"({"objects": {"name": "A"}})", "/objects", "expected a list"},
    {"SceneNotAnObject", R"([1, 2])", "/", "expected a scene object"},
    {"TemplatePath", R"({"templates": [{"name": "T", "behaviours": [{"type": "Probe", "fields": {"flag": 0}}]}]})",
     "/templates/0/behaviours/0/fields/flag", "expected true or false"},
    {"UnknownInclude", R"({"include": ["nothing"]})", "/include/0", "no template file \"nothing\""},
};

// EngineTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base. Each row runs in a new fixture object.
class BadSceneTest : public EngineTest, public ::testing::WithParamInterface<BadScene> {};

// Every row is well-formed JSON, so what is tested is the scene reader's own checks and not the
// parser's.
TEST_P(BadSceneTest, ErrorNamesTheFileAndTheJsonPath) {
    const BadScene& c = GetParam();
    std::string message;
    try {
        // The data is passed in directly, so the file name serves only as text for the message; no
        // such file has to exist.
        e().loadSceneData("Bad", 5, json(c.data), "scenes/bad.json");
        // ADD_FAILURE does not return, so the checks on what the engine still holds run even when
        // the load wrongly succeeds.
        ADD_FAILURE() << "no error";
    } catch (const sf::SceneDataError& err) {
        message = err.what();
    }
    // For the row UnknownObjectKey this looks for "scenes/bad.json: /objects/1: ". The closing
    // colon stops a longer path, such as "/objects/10", from passing.
    EXPECT_NE(message.find(std::string("scenes/bad.json: ") + c.path + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;

    // Nothing half-built stays behind, and the engine takes a good scene after it.
    EXPECT_TRUE(e().objects().empty());
    // Templates are looked at apart from objects because a scene can fail while its templates are
    // being read, as the TemplatePath row does.
    EXPECT_TRUE(e().templates().empty());
    // Stepping with no scene loaded must work too; an exception here would fail the test.
    e().step(0.25f);
    g.load(probes({"Fine"}), "Fine", 1);
    frame();
    // Exactly one name in the list shows that no Probe of the bad scene is still being stepped.
    EXPECT_EQ(steps("frame"), (std::vector<std::string>{"Fine"}));
}

// The label becomes the end of the test's name. gtest takes only letters, digits and underscores
// there and refuses duplicates, so a new row needs a unique label of that kind.
INSTANTIATE_TEST_SUITE_P(SceneData, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return std::string(info.param.label); });

// One scene uses most object keys at once, with values that differ from the usual defaults, so a
// key that was read but not applied shows up.
TEST_F(EngineTest, SceneDataSetsTransformPartsFieldsAndTextAssets) {
    // Text and graph must be registered before the load, which looks them up by name; without them
    // it would stop with "no text resource named" or "no animator graph named".
    g.content.addText("levels/one", "##\n#.\n");
    g.content.addGraph(sf::parseGraph(json(R"({"name": "g", "start": "s", "states": ["s"]})"), "g.json"));
    // Rock links to Wall, which comes later in the list, so links can only be resolved once all
    // the objects are known.
    g.load(json(R"({"objects": [
        {"name": "Rock", "position": [1, 2, -1], "scale": [2, 3], "rotation": 90, "animator": "g",
         "sprite": {"name": "rock", "color": [1, 0.5, 0, 0.25], "flipX": true, "enabled": false},
         "sound": {"clip": "thud", "length": 0.5},
         "behaviours": [{"type": "Probe", "fields": {"value": -3, "speed": 2, "flag": true, "label": "ü",
                                                      "spot": [4, 5], "many": ["Wall", "Rock"]}},
                        {"type": "Other", "fields": {"level": "levels/one", "small": 255}}]},
        {"name": "Wall", "positions": [[0, 0], [1, 0], [2, 0]]},
        {"name": "Label", "text": "Stars: 0", "ui": true},
        {"name": "Eye", "camera": true}]})"));
    const sf::SceneObject& rock = g.obj("Rock");
    EXPECT_EQ(rock.position(), (sf::Vec3{1, 2, -1}));
    // The scale was given as two numbers, and the missing z becomes 1. For a position the missing
    // z becomes 0, as the check of spot below shows.
    EXPECT_EQ(rock.transform.scale, (sf::Vec3{2, 3, 1}));
    EXPECT_EQ(rock.transform.rotation, 90.0f);
    ASSERT_TRUE(rock.sprite);
    EXPECT_EQ(rock.sprite->sprite, "rock");
    // 0.5 and 0.25 are exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(rock.sprite->color, (sf::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_TRUE(rock.sprite->flipX);
    EXPECT_FALSE(rock.sprite->enabled);
    EXPECT_TRUE(rock.activeInHierarchy()) << "a hidden sprite is not a hidden object";
    EXPECT_EQ(rock.animator->currentStateName(), "s");
    EXPECT_EQ(rock.sound->length(), 0.5f);
    const Probe& p = *rock.get<Probe>();
    EXPECT_EQ(p.value, -3);
    EXPECT_EQ(p.speed, 2.0f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "ü");
    EXPECT_EQ(p.spot, (sf::Vec3{4, 5, 0}));
    // Two names give two links, although Wall stands for three objects: a name in a link list does
    // not expand to every object that bears it.
    ASSERT_EQ(p.many.size(), 2u);
    // An object may link to itself, even while it is still being loaded.
    EXPECT_TRUE(p.many[1].pointsAt(&rock));
    EXPECT_EQ(rock.get<Other>()->level.text, "##\n#.\n");
    EXPECT_EQ(rock.get<Other>()->small, 255);
    int walls = 0;
    // "positions" makes one object per entry, all with the same name, so they are counted by
    // walking the list; a lookup by name would give a single object.
    for (const auto& o : e().objects()) walls += o->name == "Wall";
    EXPECT_EQ(walls, 3);
    EXPECT_EQ(g.obj("Label").text->text, "Stars: 0");
    EXPECT_TRUE(g.obj("Label").onScreenLayer());
    EXPECT_TRUE(g.obj("Eye").camera);

    frame();
    EXPECT_EQ(steps("frame"), (std::vector<std::string>{"Rock"})) << "a switched-off renderer still steps";
}

// A scene in the content is not checked when it is added. Its error comes out of the step that
// carries out the load, so the caller of step() has to be ready for it.
TEST_F(EngineTest, BadSceneAskedForMidGameIsReportedFromTheFrameThatLoadsIt) {
    // The misspelt key is accepted without complaint here.
    g.content.addScene("Broken", 3, json(R"({"objects": [{"name": "A", "rotaton": 1}]})"), "scenes/broken.json");
    g.load(probes({"A"}));
    // This only notes the request; nothing is read until the step below.
    e().loadScene("Broken");
    try {
        e().step(0.25f);
        ADD_FAILURE() << "no error";
    } catch (const sf::SceneDataError& err) {
        EXPECT_NE(std::string(err.what()).find("scenes/broken.json: /objects/0: unknown key \"rotaton\""),
                  std::string::npos)
            << err.what();
    }
    // The request must be dropped even though the load threw, or every later step would try the
    // broken scene again.
    EXPECT_FALSE(e().loadPending());
    g.load(probes({"B"}), "Good", 4);
    frame();
    EXPECT_EQ(steps("frame"), (std::vector<std::string>{"B"}));
}

// ---- content folders on disk -------------------------------------------------------------------

class TempDir {
public:
    // Makes an empty folder named after the running test and the process, so tests running side by
    // side do not share one. It needs a current test, so a TempDir can only be made while a test
    // runs. Two alive at once in the same test would get the same folder.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("stonefall-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        // Names of parameterised tests contain slashes, as in "Content/BadFileTest". Left in, they
        // would make nested folders, and the destructor would remove only the innermost.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        path_ = fs::temp_directory_path() / name;
        // A killed earlier run with the same process id may have left files here, and the content
        // loader would read them too.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Both calls take an error code because an exception leaving a destructor ends the program.
    // Cleaning up is best effort, and a failure is ignored.
    ~TempDir() {
        std::error_code ec;
        // Gives the owner full rights on the folder again, in case a test took them away; without
        // them the contents could not be removed.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // Writes a file below the folder, making its parent folders first, and returns the full path
    // as error messages show it. Writing the same name again replaces the file.
    fs::path write(const std::string& rel, const std::string& text) const {
        fs::path f = path_ / rel;
        fs::create_directories(f.parent_path());
        // Binary mode keeps the bytes as given, so line and column positions hold on every
        // platform. The unnamed stream closes at the end of the statement, so the file is complete
        // before the path is returned.
        std::ofstream(f, std::ios::binary) << text;
        return f;
    }

private:
    fs::path path_;
};

// The least a folder needs here to load without error; tests add one bad file beside it or write
// over it.
const char* kGoodScene = R"({"name": "Main", "buildIndex": 0, "objects": [{"name": "A"}]})";

// One broken file in an otherwise good folder. The place is compared right after the full file
// path, so it starts with a colon: ":3:16: " for a syntax error, ": /buildIndex: " for wrong data.
struct BadFile {
    const char* label;
    const char* file;
    const char* text;
    const char* place;   // what follows the file name in the message
};

const BadFile kBadFiles[] = {
    {"MissingColon", "scenes/main.json", "{\n  \"name\": \"Main\",\n  \"buildIndex\" 0\n}\n", ":3:16: "},
    {"TrailingComma", "scenes/main.json", "{\"name\": \"Main\",\n \"buildIndex\": 0,\n}", ":3:1: "},
    {"CutShort", "scenes/main.json", "{\"name\": \"Main\",\n \"objects\": [", ":2:14: "},
    {"GraphSyntax", "animators/walk.json", "{\"name\": \"walk\"\n\"start\": \"idle\"}", ":2:7: "},
    {"SettingsSyntax", "settings.json", "{\"ads\": {\"appId\": }}", ":1:19: "},
    {"SceneWithoutName", "scenes/main.json", R"({"buildIndex": 0})", ": /: missing \"name\""},
    {"BuildIndexNotANumber", "scenes/main.json", R"({"name": "Main", "buildIndex": "0"})", ": /buildIndex: "},
    {"GraphUnknownNext", "animators/walk.json",
     R"({"name": "walk", "start": "idle", "states": [{"name": "idle", "length": 1, "next": "run"}]})",
     ": /states/0/next: no state named \"run\""},
    {"SettingsWrongType", "settings.json", R"({"ads": {"appId": 5}})", ": /ads/appId: expected a string"},
};

// Content loads without an engine, so the plain parameter fixture is enough.
class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, ContentLoadNamesTheFileAndThePlace) {
    const BadFile& c = GetParam();
    TempDir dir;
    // Rows that name scenes/main.json overwrite this at once. For the graph and settings rows it
    // stays, so the only thing wrong in the folder is the file under test.
    dir.write("scenes/main.json", kGoodScene);
    const fs::path bad = dir.write(c.file, c.text);
    try {
        sf::Content::load(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const sf::SceneDataError& err) {
        EXPECT_NE(std::string(err.what()).find(bad.string() + c.place), std::string::npos) << err.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Content, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// Loads one file of each kind, then adds a third scene whose build index clashes and loads the
// same folder again.
TEST(ContentTest, LoadsAFolderAndRefusesTwoScenesWithOneBuildIndex) {
    TempDir dir;
    dir.write("scenes/main.json", kGoodScene);
    dir.write("scenes/other.json", R"({"name": "Other", "buildIndex": 1})");
    dir.write("animators/walk.json", R"({"name": "walk", "start": "idle", "states": ["idle"]})");
    dir.write("text/levels/one.txt", "line one\nline two\n");
    dir.write("settings.json", R"({"firstScene": "Other", "ads": {"appId": "app-1"}})");
    sf::Content c = sf::Content::load(dir.path());
    EXPECT_EQ(c.sceneNames(), (std::vector<std::string>{"Main", "Other"}));
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(c.scene(1), nullptr);
    EXPECT_EQ(c.scene(1)->name, "Other");
    EXPECT_NE(c.graph("walk"), nullptr);
    // The key is the path below text/ without its extension: text/levels/one.txt is read as
    // "levels/one". An unknown key gives no value instead of an error.
    EXPECT_EQ(c.text("levels/one"), std::optional<std::string>("line one\nline two\n"));
    EXPECT_EQ(c.text("levels/two"), std::nullopt);
    EXPECT_EQ(c.firstScene, "Other");
    EXPECT_EQ(c.ads.appId, "app-1");
    EXPECT_EQ(c.ads.bannerUnitId, sf::AdSettings{}.bannerUnitId) << "placeholders stand for what is not set";

    // other.json already has index 1, and the error must blame third.json. That holds only if
    // scene files are read in a fixed order, since directory iteration promises none.
    dir.write("scenes/third.json", R"({"name": "Third", "buildIndex": 1})");
    try {
        sf::Content::load(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const sf::SceneDataError& err) {
        EXPECT_NE(std::string(err.what()).find("third.json: /buildIndex: build index 1 is taken"), std::string::npos)
            << err.what();
    }
}


// A template nested thousands deep and placed with "from" would be copied level by level until
// the stack ran out; such a file is refused at the line where it goes too deep.
TEST(ContentTest, NestingTooDeepIsRefusedWithTheLineWhereItGoesTooDeep) {
    // The brackets sit inside the root object, the templates list and the template, three levels
    // already. The first depth therefore lands exactly on the limit and must load; the second is
    // far past it.
    for (int depth : {sf::kMaxJsonDepth - 3, 20000}) {
        SCOPED_TRACE(depth);
        TempDir dir;
        std::string deep = std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
        dir.write("scenes/main.json", std::string(R"({"name": "Main", "buildIndex": 0,)") + "\n" +
                                          R"( "templates": [{"name": "T", "deep": )" + deep +
                                          R"(}], "objects": [{"name": "A", "from": "T"}]})");
        try {
            sf::Content::load(dir.path());
            // Reached only when the load succeeded, which is right for the first depth alone. The
            // catch block checks the opposite, so each depth has one outcome that passes.
            EXPECT_LT(depth, sf::kMaxJsonDepth) << "no error";
        } catch (const sf::SceneDataError& err) {
            EXPECT_GT(depth, sf::kMaxJsonDepth) << err.what();
            const std::string at = (dir.path() / "scenes/main.json").string() + ":2:";
            // rfind with position 0 can match only at the start, so this tests that the message
            // begins with the path and line.
            EXPECT_EQ(std::string(err.what()).rfind(at, 0), 0u) << err.what();
            EXPECT_NE(std::string(err.what()).find("nested deeper than"), std::string::npos) << err.what();
        }
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(sf::parseJsonText("[\"" + std::string(1000, '[') + "\\\"\"]", "inline"));
}

// Tries a text file and a scene, since the limit must hold for both kinds.
TEST(ContentTest, AFileTooLargeToBeOursIsRefusedUnread) {
    for (const char* rel : {"text/levels/huge.txt", "scenes/huge.json"}) {
        SCOPED_TRACE(rel);
        TempDir dir;
        dir.write("scenes/main.json", kGoodScene);
        // One byte over the limit. Spaces alone are no valid JSON, so if the scene were parsed
        // first the message would be a syntax error and not one about size.
        const fs::path big = dir.write(rel, std::string(sf::kMaxDataFileBytes + 1, ' '));
        try {
            sf::Content::load(dir.path());
            ADD_FAILURE() << "no error";
        } catch (const sf::SceneDataError& err) {
            EXPECT_EQ(std::string(err.what()).rfind(big.string() + ": larger than", 0), 0u) << err.what();
        }
    }
}

// The object's keys are merged into the template's data: behaviours are matched by their place in
// the list, and fields one by one. That is why Gem A's entry can leave out the type.
TEST_F(EngineTest, AnObjectPlacedFromATemplateTakesItsDataWithItsOwnKeysOnTop) {
    g.load(json(R"({
        "templates": [{"name": "gem", "sprite": "gem", "scale": [2, 2],
                       "behaviours": [{"type": "Probe", "fields": {"value": 1, "label": "kept"}}]}],
        "objects": [
            {"name": "Gem A", "from": "gem", "position": [3, 4],
             "behaviours": [{"fields": {"value": 7}}]},
            {"name": "Gem B", "from": "gem", "position": [5, 6]}]})"));
    const sf::SceneObject& a = g.obj("Gem A");
    EXPECT_EQ(a.position(), (sf::Vec3{3, 4, 0}));
    EXPECT_EQ(a.transform.scale, (sf::Vec3{2, 2, 1}));
    ASSERT_TRUE(a.sprite);
    EXPECT_EQ(a.sprite->sprite, "gem");
    // Still one behaviour: the object's entry changed the template's and was not added as a
    // second.
    ASSERT_EQ(a.behaviours().size(), 1u);
    EXPECT_EQ(a.get<Probe>()->value, 7);
    EXPECT_EQ(a.get<Probe>()->label, "kept");
    // Gem B is placed after Gem A and still gets 1, so the override went into a copy and not into
    // the template.
    EXPECT_EQ(g.obj("Gem B").get<Probe>()->value, 1);
    EXPECT_FALSE(g.obj("Gem A").isTemplate());
}

TEST_F(EngineTest, PlacingAnUnknownTemplateNamesThePlace) {
    try {
        g.load(json(R"({"objects": [{"name": "X", "from": "nothing"}]})"));
        FAIL() << "no error";
    } catch (const sf::SceneDataError& e) {
        // Here e is the exception and hides the fixture's e().
        EXPECT_NE(std::string(e.what()).find("/objects/0/from"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace platform_test
