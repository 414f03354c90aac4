/*
 * Checks a level twice: as text, against what the reader of that text accepts, and as the board
 * its hub holds after one frame. checkLevelData loads the scene, picks out the hubs and runs
 * checkText on those that have a text, keeping the place of each item by its cell. After the frame
 * it looks at the player's start on the board and uses the kept places to name the line and
 * column. checkMapTables needs no scene and tests the built-in tables directly. Both report
 * through FileProblems, which limits how much one file can list.
 */
#include "app/check_levels.hpp"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "builtinmap/cells.hpp"
#include "builtinmap/maps/tables.hpp"
#include "checkpoint/hub.hpp"
#include "checkpoint/level_text.hpp"
#include "scenetext/cells.hpp"
#include "scenetext/hub.hpp"
#include "scenetext/level_resource.hpp"
#include "scenetext/second_hub.hpp"

namespace stonefall {

namespace fs = std::filesystem;

namespace {

// Past this many, the problems of one file are counted, not listed: one wrong glyph in a
// generator would otherwise bury every other finding.
constexpr int kMaxListedPerFile = 8;

// The text is a view into the string given to splitItems and is good only while that string lives;
// line and column are plain numbers and can be kept longer.
struct Item {
    std::string_view text;
    int line;     // from 1
    int column;   // from 1, in bytes
};

// A level text split as the game's readers split it: lines at each line feed (a carriage
// return before it and a leading byte-order mark belong to no item), items at each comma. A
// final line feed opens no further line.
std::vector<std::vector<Item>> splitItems(std::string_view text) {
    std::vector<std::vector<Item>> lines;
    // The mark is cut off before anything is counted, so the first item of the file is at column 1
    // with or without it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int n = 0;
    while (!text.empty()) {
        ++n;
        std::size_t end = text.find('\n');
        // Without a line feed, end is npos and substr takes all that is left.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Item> items;
        std::size_t at = 0;
        // Runs at least once, so even an empty line gives one (empty) item and callers may use
        // back(). "1,,3," gives "1", "", "3" and "" at columns 1, 3, 4 and 6.
        while (true) {
            std::size_t comma = line.find(',', at);
            items.push_back({line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at), n,
                             int(at) + 1});
            if (comma == std::string_view::npos) break;
            at = comma + 1;
        }
        lines.push_back(std::move(items));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The codes secondHubRules accepts. A code added to ActCell must be added here too, or the check
// reports it as unknown.
constexpr std::array kActCells{
    ActCell::Empty,        ActCell::EdgeWall,      ActCell::Box,        ActCell::Player,      ActCell::Stone,
    ActCell::Mine,         ActCell::LaserRight,    ActCell::LaserDown,  ActCell::LaserLeft,   ActCell::Rock,
    ActCell::Diamond,      ActCell::Icicle,        ActCell::Chest,      ActCell::Enemy,       ActCell::Relay,
    ActCell::EntranceDoor, ActCell::GateOpenMark,  ActCell::GateCloseMark, ActCell::ShutGate, ActCell::Door,
    ActCell::PushedStone,  ActCell::LockedDoor,    ActCell::BlastMark,  ActCell::TeleportIn,  ActCell::TeleportOut,
    ActCell::FallingMine,  ActCell::Passage,       ActCell::Soil,       ActCell::Wind,        ActCell::Lever,
    ActCell::FlameNozzle,  ActCell::LaserEmitter,  ActCell::BeamDown,   ActCell::BeamLeft,    ActCell::BeamCross,
    ActCell::BeamRight,    ActCell::Hollow,        ActCell::ClosedGate,
};

// The same kind of list for the built-in map tables, searched by checkMapTables; it has to keep
// step with MapCell.
constexpr std::array kMapCells{
    MapCell::Empty,   MapCell::EdgeWall,     MapCell::Box,   MapCell::Player,    MapCell::Stone,
    MapCell::Mine,    MapCell::BreakableWall, MapCell::RightPassage, MapCell::Soil, MapCell::Rock,
    MapCell::Diamond, MapCell::LaserEmitter, MapCell::Snake, MapCell::Box1,      MapCell::Box2,
    MapCell::Block,   MapCell::BlastMark,    MapCell::ChainMark, MapCell::Hollow, MapCell::ClosedGate,
};

// What one engine's reader takes from a level text.
struct TextRules {
    int side;                                              // lines, and items a line
    std::function<bool(std::string_view)> known;           // an item the reader writes a code for
    std::function<bool(std::string_view)> start;           // an item that places the player
    const char* what;                                      // "level text", "level resource"
};

// The known codes are asked of entryForToken instead of being listed again here. The rules are
// static because checkLevelData holds a pointer to them.
const TextRules& checkpointRules() {
    static const TextRules r{32, [](std::string_view t) { return entryForToken(t) != nullptr; },
                             [](std::string_view t) { return t == "3"; }, "level text"};
    return r;
}

// Items are compared as exact text, so "03" or a 3 with a space beside it is no code here.
const TextRules& sceneTextRules() {
    static const TextRules r{ResourceShape::kSide,
                             [](std::string_view t) {
                                 return t == "0" || t == "1" || t == "3" || t == "6" || t == "7" || t == "8" ||
                                        t == "9";
                             },
                             [](std::string_view t) { return t == "3"; }, "level resource"};
    return r;
}

// Here an item is compared by the number parseBoardNumber reads from it, not by its spelling. One
// that gives no number is unknown, and it is no start either, since an empty optional equals no
// code.
const TextRules& secondHubRules() {
    static const TextRules r{Level2Board::width,
                             [](std::string_view t) {
                                 const auto n = parseBoardNumber(t);
                                 if (!n) return false;
                                 for (ActCell c : kActCells)
                                     if (std::int32_t(c) == *n) return true;
                                 return false;
                             },
                             [](std::string_view t) { return parseBoardNumber(t) == std::int32_t(ActCell::Player); },
                             "level resource"};
    return r;
}

// Collects the problems of one file under its name. The closing count is written by the
// destructor, so the object must go out of scope before the list is printed, and the list must
// outlive it.
class FileProblems {
public:
    FileProblems(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}
    ~FileProblems() {
        // With 11 problems, 8 are listed and this line says "and 3 more"; with exactly 8 it is
        // left out.
        if (listed_ > kMaxListedPerFile)
            out_.push_back(file_ + ": and " + std::to_string(listed_ - kMaxListedPerFile) + " more problems like these");
    }
    // A copy would write the closing count a second time.
    FileProblems(const FileProblems&) = delete;
    FileProblems& operator=(const FileProblems&) = delete;
    void at(int line, int column, const std::string& text) {
        add(file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + text);
    }
    void whole(const std::string& text) { add(file_ + ": " + text); }

private:
    void add(std::string s) {
        // Counts a problem even when it is no longer listed; the destructor needs the full number.
        if (++listed_ <= kMaxListedPerFile) out_.push_back(std::move(s));
    }
    std::string file_;
    std::vector<std::string>& out_;
    int listed_ = 0;
};

// The text's size and codes; gives the place of each item by its cell, for the start check.
std::map<std::pair<int, int>, Item> checkText(const TextRules& rules, std::string_view text, FileProblems& report) {
    std::map<std::pair<int, int>, Item> cells;
    const auto lines = splitItems(text);
    const int side = rules.side;
    const std::string sideText = std::to_string(side);
    // Missing lines are reported once for the file, and the lines that are there are still
    // checked. An empty text has 0 lines and also fails for want of a player.
    if (int(lines.size()) < side)
        report.whole("has " + std::to_string(lines.size()) + " lines; a " + rules.what + " has " + sideText +
                     ", one for each column");
    std::vector<Item> starts;
    for (int x = 0; x < int(lines.size()); ++x) {
        const auto& items = lines[std::size_t(x)];
        if (x >= side) {
            report.at(x + 1, 1, "a line past the " + sideText + "th is not read");
            break;
        }
        const int count = int(items.size());
        if (count != side) {
            // With too many items the place is the first one not read; with too few it is just
            // past the last one. For a side of 4, "0,1,3" has its last item at column 5, one byte
            // long, so the report points at column 6.
            const Item& where = count > side ? items[std::size_t(side)] : items.back();
            report.at(where.line, count > side ? where.column : where.column + int(where.text.size()),
                      "the line has " + std::to_string(count) + " items; it needs " + sideText +
                          ", one for each row" + (count > side ? " (the rest is not read)" : ""));
        }
        // Stops at the shorter of the line and the board, so surplus items are neither checked nor
        // counted as starts.
        for (int y = 0; y < std::min(count, side); ++y) {
            const Item& it = items[std::size_t(y)];
            cells.emplace(std::pair{x, y}, it);
            if (rules.start(it.text)) starts.push_back(it);
            if (!rules.known(it.text))
                report.at(it.line, it.column,
                          it.text.empty() ? std::string("an empty item (the cell gets nothing)")
                                          : "\"" + std::string(it.text) + "\" is no code of a " + rules.what);
        }
    }
    if (starts.empty())
        report.whole("places no player (no \"3\")");
    // The first start is taken as the right one; every further start is reported at its own place,
    // with the first named for comparison.
    for (std::size_t i = 1; i < starts.size(); ++i)
        report.at(starts[i].line, starts[i].column, "a second player's start (the first at line " +
                                                        std::to_string(starts[0].line) + ", column " +
                                                        std::to_string(starts[0].column) + ")");
    return cells;
}

// The board a hub reports (rows top to bottom, codes by spaces), read back into cells.
struct BoardView {
    std::vector<std::vector<long long>> columns;   // [x][y]
    // Gives -1 outside the board. The start check relies on this, as it asks for neighbours past
    // the edge without testing the bounds itself.
    long long at(int x, int y) const {
        if (x < 0 || x >= int(columns.size()) || y < 0 || y >= int(columns[std::size_t(x)].size())) return -1;
        return columns[std::size_t(x)][std::size_t(y)];
    }
};

BoardView readBoard(const sf::Json& rows) {
    BoardView b;
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r) {
        const std::string row = rows[std::size_t(r)].get<std::string>();
        std::size_t at = 0;
        for (int x = 0; at < row.size(); ++x) {
            std::size_t end = row.find(' ', at);
            if (end == std::string::npos) end = row.size();
            // The board widens as rows are read. A new column is filled with zeros to the full
            // height, so a row shorter than the others leaves 0 in the cells it lacks.
            if (int(b.columns.size()) <= x) b.columns.resize(std::size_t(x) + 1, std::vector<long long>(std::size_t(h)));
            // Rows come from the top but y counts from the bottom: in a board of 3 rows, row 0 is
            // y = 2 and row 2 is y = 0. Exactly one space must part the codes, since stoll throws
            // on an empty piece.
            b.columns[std::size_t(x)][std::size_t(h - 1 - r)] = std::stoll(row.substr(at, end - at));
            at = end + 1;
        }
    }
    return b;
}

}  // namespace

void checkLevelData(const sf::Content& content, const sf::Registry& registry, const std::string& scene,
                    std::vector<std::string>& problems) {
    // An engine of its own, because this check goes on to step a frame, which building the scene
    // does not.
    sf::Engine engine(content, registry);
    engine.app().platform = "Headless";
    try {
        engine.loadSceneNow(scene);
    } catch (const sf::SceneDataError&) {
        return;   // the scene's own check reports it
    }
    const sf::SceneFile* sceneFile = content.scene(scene);
    const std::string sceneName = sceneFile && !sceneFile->file.empty() ? sceneFile->file.string()
                                                                        : "scene \"" + scene + "\"";
    struct Hub {
        // Points into the engine's object and is not owned here, so a Hub must not be used once
        // the engine is gone.
        const sf::Behaviour* behaviour;
        std::string file;                           // where the board comes from
        std::map<std::pair<int, int>, Item> cells;  // the text's items by cell
        std::set<long long> walls;                  // codes no one ever passes
    };
    std::vector<Hub> hubs;
    for (const auto& o : engine.objects())
        for (const auto& b : o->behaviours()) {
            const sf::TypeInfo* t = b->typeInfo();
            // A hub is known by having both fields, not by its type, so a type without text rules
            // still gets its start checked.
            if (!t || !t->field("array2D") || !t->field("pospl")) continue;
            // Starts with the scene as its file and with default wall codes; the branches below
            // replace them where the hub has a text or a wall code of its own.
            Hub hub{b.get(), sceneName, {}, {1, 9}};
            const TextRules* rules = nullptr;
            std::optional<std::string> text;
            std::string textName;
            // Rules and text stay empty for a hub of another type, and the text stays empty where
            // no file is present; either way the text check is skipped.
            if (const auto* p = dynamic_cast<const plrScrpt*>(b.get())) {
                rules = &checkpointRules();
                hub.walls = {std::int32_t(PlrCell::Wall)};
                if (p->textFile.present()) {
                    textName = p->textFile.name;
                    text = p->textFile.text;
                }
            } else if (dynamic_cast<const Act1LevManager*>(b.get()) || dynamic_cast<const Level2Manager*>(b.get())) {
                rules = dynamic_cast<const Level2Manager*>(b.get()) ? &secondHubRules() : &sceneTextRules();
                // These hubs have no field naming their text; it is looked up by the scene's name.
                textName = scene;
                text = content.text(scene);
            }
            if (rules && text) {
                hub.file = (content.dir() / "text" / (textName + ".txt")).string();
                // Ends with this block, so its closing count is written before the next hub's
                // problems.
                FileProblems report(hub.file, problems);
                hub.cells = checkText(*rules, *text, report);
            }
            // A missing text is the hub's own warning, which the scene's check reports.
            hubs.push_back(std::move(hub));
        }
    // A scene without a hub is no level, and no frame needs to be run for it.
    if (hubs.empty()) return;
    // The first frame: every object has written its code; the start must still hold the player.
    const std::size_t warned = engine.log().warnings().size();
    engine.step(1.0f / 60.0f);
    // A manager whose table is missing or of another size says so at its start.
    for (std::size_t i = warned; i < engine.log().warnings().size(); ++i)
        if (engine.log().warnings()[i].find("map table") != std::string::npos)
            problems.push_back(sceneName + ": " + engine.log().warnings()[i]);
    for (const Hub& hub : hubs) {
        const sf::Behaviour* b = hub.behaviour;
        const sf::TypeInfo* t = b->typeInfo();
        // Read after the frame, as the board is, so both describe the same moment.
        const sf::Json pospl = t->field("pospl")->get(*b);
        const int x = int(pospl[0].get<float>()), y = int(pospl[1].get<float>());
        const BoardView board = readBoard(t->field("array2D")->get(*b));
        std::string place = "the player's start (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        // A hub without a text, or a start on a cell the text does not reach, has no item here and
        // is named by its file alone.
        if (auto it = hub.cells.find({x, y}); it != hub.cells.end())
            place = hub.file + ":" + std::to_string(it->second.line) + ":" + std::to_string(it->second.column) + ": " +
                    place;
        else
            place = hub.file + ": " + place;
        const long long here = board.at(x, y);
        // A start outside the board fails here too, with code -1. The neighbours are then left
        // alone, as they would say nothing about the player.
        if (here != std::int32_t(PlrCell::Player)) {
            problems.push_back(place + " of " + t->name + " holds code " + std::to_string(here) +
                               " after the first frame, not the player (3): something stands on it");
            continue;
        }
        int walled = 0;
        // Each neighbour adds 1 if it is a wall or lies outside the board. A player at (0, 0) has
        // two neighbours outside, so two walls are enough to close him in; any other code counts
        // as open.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            walled += hub.walls.count(board.at(x + dx, y + dy)) != 0 || board.at(x + dx, y + dy) < 0;
        if (walled == 4) problems.push_back(place + " of " + t->name + " is walled in on all four sides");
    }
}

void checkMapTables(std::vector<std::string>& problems) {
    for (const MapTable* t : mapTables()) {
        FileProblems report("map table \"" + std::string(t->name) + "\" (builtinmap/maps/)", problems);
        // Tested before a cell is read, because at() needs a real table; the other tables are
        // still checked.
        if (t->width <= 0 || t->height <= 0 || !t->cells) {
            report.whole("has no cells (" + std::to_string(t->width) + " x " + std::to_string(t->height) + ")");
            continue;
        }
        for (int x = 0; x < t->width; ++x)
            for (int y = 0; y < t->height; ++y) {
                const std::int32_t c = t->at(x, y);
                bool known = false;
                for (MapCell m : kMapCells) known = known || std::int32_t(m) == c;
                // A table with 20 such cells lists 8 of them and counts the other 12 in one line.
                if (!known)
                    report.whole("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " + std::to_string(c) +
                                 ", a code no built-in-map rule knows");
            }
    }
}

}  // namespace stonefall
