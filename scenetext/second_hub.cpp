/*
 * Sets up the second hub: `create` puts the player and camera at their fixed starts, then reads
 * the board from the text named after the active scene. Each item goes through `parseBoardNumber`,
 * is stored as a cell code and gets a tile. The members `i` and `j` carry the write position from
 * item to item, so the text can be read only once per object. Faults end in a warning, and cells
 * stored before one stay.
 */
#include "scenetext/second_hub.hpp"

#include <climits>
#include <cstdint>

#include "scenetext/level_resource.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// The second hub's walk: its own enterable codes, every code but air as ground, and a camera
// that stops at column 34 (its board is narrower).
const WalkRules kLevel2Walk{.moveParams = &kMoveParams,
                            .enterable = &kLevel2Enterable,
                            .ground = &isLevel2Ground,
                            .cameraMinX = 9,
                            .cameraMaxX = 34,
                            .cameraMinY = 5};

// One constant bounds both columns and rows, which holds only while the board is square.
constexpr int kSide = Level2Board::width;

// Plain comparisons keep the result independent of the locale and valid for negative char values,
// which std::isspace does not accept.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<std::int32_t> parseBoardNumber(std::string_view item) {
    while (!item.empty() && isBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && isBlank(item.back())) item.remove_suffix(1);
    // One sign at most is taken off, so "+-5" and "- 5" both fail at the digit test.
    bool negative = false;
    if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
        negative = item.front() == '-';
        item.remove_prefix(1);
    }
    // Rejects blank items and a lone sign, which would otherwise come out as 0.
    if (item.empty()) return std::nullopt;
    // 64 bits leave room for 2147483648, which the loop must let through so that "-2147483648" can
    // be read.
    std::int64_t value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // A number the board cannot hold is no number of this board.
        if (value > std::int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Without a minus, 2147483648 passes the loop and is turned down here.
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return std::int32_t(value);
}

Level2Manager::Level2Manager() : SceneTextHub(kLevel2Walk) { almove = true; }

void Level2Manager::describe(sf::Describer<Level2Manager>& d) {
    using H = Level2Manager;
    describeSceneTextHub(d);
    d.state("i", &H::i).state("j", &H::j).field("array2D", &H::array2D);
}

void Level2Manager::create() {
    anim = playerAnimator();
    // Set even when no player is linked; the lever compares the player's position with `pospl` to
    // tell that he is at rest.
    pospl = kPlayerStart;
    if (sf::SceneObject* p = player.get())
        p->setPosition(pospl);
    else
        warnOnce("player", "no player is linked; nobody walks");
    poscamera = kCameraStart;
    if (sf::SceneObject* cam = mcamera.get()) cam->setPosition(poscamera);
    // Levers, gates and webs write their own cells in `start`, so the board has to be filled
    // before that or the text would overwrite them.
    readResource();
}

void Level2Manager::readResource() {
    const std::string& name = engine().activeSceneName();
    const std::optional<std::string> text = engine().content().text(name);
    if (!text) {
        engine().warn("Level2Manager: no level resource named \"" + name + "\" (text/" + name +
                      ".txt); the board is left empty");
        return;
    }
    if (const std::string tooBig = describeSizeFault("Level2Manager", name, text->size()); !tooBig.empty()) {
        engine().warn(tooBig);
        return;
    }
    const std::string what = "Level2Manager: level resource \"" + name + "\"";
    // The callback cannot end the reader's loop, so this flag makes it ignore the items that
    // remain.
    bool stopped = false;
    int line = -1;        // the line being read, from 0
    int items = 0;        // items seen on it
    std::string shortLine;   // the first line, not the last, that did not end at the top row
    readLevelResource(*text, [&](int x, int y, std::string_view item) {
        if (stopped) return;
        if (y == 0) {
            if (line >= 0 && j != kSide - 1 && shortLine.empty())
                shortLine = what + ": line " + std::to_string(line + 1) + " has " + std::to_string(items) +
                            " items, not " + std::to_string(kSide) + "; the next line goes on in its rows";
            line = x;
            items = 0;
            ++i;
            // Only a full column starts the next one at the bottom row.
            if (j == kSide - 1) j = -1;
        }
        ++items;
        // Stepping comes before storing, which is why both indices start at -1.
        ++j;
        const std::string place = "line " + std::to_string(line + 1) + ", item " + std::to_string(y + 1);
        if (i >= kSide || j >= kSide) {
            stopped = true;
            engine().warn(what + ", " + place + ": cell [" + std::to_string(i) + ", " + std::to_string(j) +
                          "] is off the " + std::to_string(kSide) + " x " + std::to_string(kSide) +
                          " board; reading stops there");
            return;
        }
        const std::optional<std::int32_t> number = parseBoardNumber(item);
        if (!number) {
            stopped = true;
            engine().warn(what + ", " + place + ": \"" + std::string(item) +
                          "\" is not a whole number; reading stops there");
            return;
        }
        // The number is not checked against the known codes; one that matches none is stored,
        // counts as ground and cannot be entered.
        const ActCell code = static_cast<ActCell>(*number);
        array2D.set(i, j, code);
        if (code == ActCell::Rock)
            makeTile(wall, "wall", i, j, 0);
        else if (code == ActCell::EdgeWall)
            makeTile(edgewall, "edgewall", i, j, 0);
        else
            makeTile(backgr, "backgr", i, j, 0);
    });
    // Given after the read, so a short line is reported even when a later item stopped the
    // reading.
    if (!shortLine.empty()) engine().warn(shortLine);
}

}  // namespace stonefall
