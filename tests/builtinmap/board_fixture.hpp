// A small board of a real built-in-map level for the board objects' tests: a picture painted
// into the level's own board before anything starts, one object for each letter the test names,
// the player put on '@' once the level has started, and pictures read back.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "builtinmap/animated_walker.hpp"
#include "platform/content.hpp"
#include "shell/swipe.hpp"
#include "support/game_fixture.hpp"
#include "support/map_legend.hpp"

namespace stonefall::testing {

// One frame's step at sixty frames a second, the default for run(). Frame counts follow from it:
// at 3.5 cells a second a cell takes 1 / (3.5 / 60) = 17.14, so 18 frames.
inline constexpr float kMapDt = 1.0f / 60.0f;

// An object a letter of the picture stands for: its behaviour type, the fields beyond the
// usual links, and its animator graph ("" for none).
struct MapObjectKind {
    std::string type;
    std::string animator;
    sf::Json fields = sf::Json::object();
    bool links = true;   // player, sw and brd; false: brd only
};

// The picture needs at least one row and rows of equal length, because reading it back takes the
// width from the first row.
struct MapBoardSpec {
    std::string manager;
    std::vector<std::string> picture;   // top row first
    // Board y grows upwards while the picture's rows count downwards: with y0 = 9 and five rows,
    // the top row lies at y = 13.
    int x0 = 10, y0 = 3;                // the picture's bottom-left cell
    // Every occurrence of a letter makes its own object. The letter must be in the map legend too,
    // since the same picture is painted into the board.
    std::map<char, MapObjectKind> objects;
    bool objectsFirst = true;           // the objects' steps run before the manager's
    sf::Json extra = sf::Json::array(); // further scene objects
    // Replaces the usual fields as a whole, with no merging, so a spec that sets it has to name
    // the player, camera and sw links itself.
    sf::Json managerFields;             // in place of the usual manager fields, when set
};

// M must be the behaviour type that the spec's manager name creates, or mgr() throws, already
// during construction. The fg and fgf members are needed only by tests that call settle(), as a
// template's member functions are compiled only when used.
template <class M>
class MapBoardGame {
public:
    // The order matters: load() creates the manager, paint() needs its board, the single frame
    // lets the level start on the painted cells, and only then is the player moved off the level's
    // own start cell. The spec is copied, so a temporary may be passed.
    explicit MapBoardGame(const MapBoardSpec& layout) : layout_(layout), g_(std::make_unique<TestGame>()) {
        const std::string dir = STONEFALL_CONTENT_DIR;
        g_->content.addTemplates("builtinmap_tiles", sf::readJsonFile(dir + "/templates/builtinmap_tiles.json"));
        for (const char* graph : {"mapwalker", "mine", "box", "actdiamond", "webcover", "grascover", "icecover",
                                  "mapbreakwall", "lever", "leverfigure"})
            g_->content.addGraph(sf::parseGraph(sf::readJsonFile(dir + "/animators/" + graph + ".json"), graph));
        sf::Json objs = sf::Json::array();
        const int h = int(layout.picture.size());
        std::map<char, int> counts;
        for (int row = 0; row < h; ++row) {
            const std::string& line = layout.picture[std::size_t(row)];
            for (int col = 0; col < int(line.size()); ++col) {
                auto it = layout.objects.find(line[std::size_t(col)]);
                if (it == layout.objects.end()) continue;
                const MapObjectKind& k = it->second;
                // Numbered per letter in reading order, top row first and left to right: the
                // second 'M' met becomes "M2".
                const std::string name = std::string(1, it->first) + std::to_string(++counts[it->first]);
                sf::Json fields = k.fields;
                // Links are filled in only where the spec has not set them, so a test can point a
                // single object elsewhere.
                if (!fields.contains("brd")) fields["brd"] = "Manager";
                if (k.links) {
                    if (!fields.contains("player")) fields["player"] = "Player";
                    if (!fields.contains("sw")) fields["sw"] = "Sw";
                }
                sf::Json o = {{"name", name},
                              {"position", {layout.x0 + col, layout.y0 + h - 1 - row, -1}},
                              {"sprite", name},
                              {"behaviours", sf::Json::array({{{"type", k.type}, {"fields", fields}}})}};
                if (!k.animator.empty()) o["animator"] = k.animator;
                objs.push_back(o);
            }
        }
        // These go in after the lettered objects and therefore stand on the same side of the
        // manager as those do.
        for (const auto& e : layout.extra) objs.push_back(e);
        // Json left unset is null and selects the defaults; an empty object is not null and gives
        // the manager no fields at all.
        sf::Json manager = {{"name", "Manager"},
                            {"behaviours",
                             sf::Json::array({{{"type", layout.manager},
                                               {"fields", layout.managerFields.is_null() ? defaultManagerFields()
                                                                                       : layout.managerFields}}})}};
        sf::Json all = sf::Json::array({{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
                                        {{"name", "Player"},
                                         {"position", {0, 0, -1}},
                                         {"sprite", "player"},
                                         {"animator", "mapwalker"}},
                                        {{"name", "Sw"}, {"behaviours", sf::Json::array({{{"type", "Sw"}}})}}});
        // The manager is added exactly once, either here or after the objects; the camera, player
        // and Sw come before both in either case.
        if (!layout.objectsFirst) all.push_back(manager);
        for (const auto& o : objs) all.push_back(o);
        if (layout.objectsFirst) all.push_back(manager);
        g_->load({{"include", {"builtinmap_tiles"}}, {"objects", all}}, "MapBoardTest");
        paint();
        run(1);
        placePlayer();
    }

    TestGame& game() { return *g_; }
    sf::Engine& e() { return g_->e(); }
    M& mgr() {
        M* m = g_->obj("Manager").get<M>();
        if (!m) throw std::runtime_error("no manager of that type");
        return *m;
    }
    sf::SceneObject& player() { return g_->obj("Player"); }
    sf::SceneObject& obj(const std::string& name) { return g_->obj(name); }
    bool exists(const std::string& name) { return e().find(name) != nullptr; }
    template <class B>
    B& beh(const std::string& name) {
        B* b = obj(name).template get<B>();
        if (!b) throw std::runtime_error("no such behaviour on " + name);
        return *b;
    }
    Sw& sw() { return *g_->obj("Sw").get<Sw>(); }
    void run(int frames, float dt = kMapDt) { g_->run(frames, dt); }
    void hold(const std::string& key) { e().input().keyPress(key); }
    void release(const std::string& key) { e().input().keyRelease(key); }

    int cx(int col) const { return layout_.x0 + col; }
    // Turns a row counted from the top into a board y: with y0 = 3 and four rows, row 0 is 6 and
    // row 3 is 3.
    int cy(int rowFromTop) const { return layout_.y0 + int(layout_.picture.size()) - 1 - rowFromTop; }
    MapCell cell(int x, int y) { return mgr().cellAt(x, y); }
    // Changes the board cell alone; no scene object is moved or removed with it.
    void set(int x, int y, MapCell c) { mgr().array2D.set(x, y, c); }

    // The painted area as it stands now, top row first.
    std::vector<std::string> picture() {
        // The legend turned round. emplace keeps the first letter met for a cell, so where several
        // letters share one, expected pictures must use that letter. A cell without a letter reads
        // back as '?'.
        std::map<MapCell, char> back;
        for (const auto& [ch, c] : mapLegend())
            if (ch != 'P') back.emplace(c, ch);
        std::vector<std::string> out;
        const int h = int(layout_.picture.size()), w = int(layout_.picture[0].size());
        for (int y = layout_.y0 + h - 1; y >= layout_.y0; --y) {
            std::string row;
            for (int x = layout_.x0; x < layout_.x0 + w; ++x) {
                auto it = back.find(mgr().cellAt(x, y));
                row += it == back.end() ? '?' : it->second;
            }
            out.push_back(row);
        }
        return out;
    }
    // Frames until the player is at rest with both flags set (at most `limit`).
    int settle(int limit = 200) {
        // The check comes before the frame, so a player already at rest gives 0. A result equal to
        // the limit means rest was not seen.
        for (int i = 0; i < limit; ++i) {
            M& m = mgr();
            if (m.playerAtRest() && m.fg && m.fgf) return i;
            run(1);
        }
        return limit;
    }
    // The player's own z is passed back in, so only x and y decide.
    bool playerAt(float x, float y) { return sf::sameSpot(player().position(), {x, y, player().position().z}); }
    bool objAt(const std::string& name, float x, float y) {
        sf::SceneObject& o = obj(name);
        return sf::sameSpot(o.position(), {x, y, o.position().z});
    }
    // Counts warnings that contain the text, each once however often it occurs in it; logLines()
    // wants the whole line equal.
    int warnings(const std::string& part) {
        int count = 0;
        for (const auto& l : e().log().warnings()) count += l.find(part) != std::string::npos;
        return count;
    }
    int logLines(const std::string& text) {
        int count = 0;
        for (const auto& l : e().log().lines()) count += l == text;
        return count;
    }

    // Moves the player to `(x, y)` at rest, the board showing him there and no longer at `from`.
    void putPlayer(int x, int y) {
        M& m = mgr();
        const int ox = int(m.pospl.x), oy = int(m.pospl.y);
        // Cleared only while it still shows the player, so anything else there survives. Clearing
        // before setting also keeps the cell right when he is put where he already stands.
        if (m.cellAt(ox, oy) == MapCell::Player) m.array2D.set(ox, oy, MapCell::Empty);
        // Target and picture get the same place, which leaves no glide to finish.
        m.pospl = {float(x), float(y), m.pospl.z};
        player().setPosition(m.pospl);
        m.array2D.set(x, y, MapCell::Player);
    }

private:
    static sf::Json defaultManagerFields() {
        return {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"}, {"player", "Player"},
                {"mcamera", "Main Camera"}, {"sw", "Sw"}, {"r1", "walkR"}, {"r2", "pushR"}, {"l2", "pushL"},
                {"u2", "up"}, {"d2", "down"}};
    }
    // Writes every cell of the picture, open ones included; cells outside it keep the level's own
    // contents. A letter missing from the legend throws.
    void paint() {
        M& m = mgr();
        const int h = int(layout_.picture.size());
        for (int row = 0; row < h; ++row) {
            const std::string& line = layout_.picture[std::size_t(row)];
            for (int col = 0; col < int(line.size()); ++col)
                m.array2D.set(layout_.x0 + col, layout_.y0 + h - 1 - row, mapLegend().at(line[std::size_t(col)]));
        }
    }
    // Without an '@' the player stays at the level's start. With several, the last in reading
    // order wins, as each move clears the cell before it.
    void placePlayer() {
        const int h = int(layout_.picture.size());
        for (int row = 0; row < h; ++row) {
            const std::string& line = layout_.picture[std::size_t(row)];
            for (int col = 0; col < int(line.size()); ++col)
                if (line[std::size_t(col)] == '@') putPlayer(layout_.x0 + col, layout_.y0 + h - 1 - row);
        }
    }

    MapBoardSpec layout_;
    std::unique_ptr<TestGame> g_;
};

}  // namespace stonefall::testing
