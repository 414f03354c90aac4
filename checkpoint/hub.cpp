/*
 * Builds the 32 by 32 board from level text or from a pause snapshot, then moves the player over
 * it frame by frame. `array2D` holds the code of a cell and `occupant_` the id of the object that
 * owns it, so that reclaiming a cell can tell its owner from a newcomer. While input is held a
 * frame serves only the camera; with a tool on it serves the blink or the tool, and otherwise it
 * runs the step tests, idle pose, blink and glide. A step claims its target cell at once, and the
 * sprite and camera catch up over later frames.
 */
#include "checkpoint/hub.hpp"


#include "checkpoint/level_text.hpp"
#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

void plrScrpt::describe(sf::Describer<plrScrpt>& d) {
    using P = plrScrpt;
    d.field("pospl", &P::pospl).field("speed", &P::speed).link("mcamera", &P::mcamera);
    d.field("poscamera", &P::poscamera).link("psscrt", &P::psscrt).field("textFile", &P::textFile);
    d.field("lengthmas", &P::lengthmas).field("lengthmasj", &P::lengthmasj);
    d.field("almove", &P::almove).field("mig", &P::mig).field("hammer", &P::hammer).field("cruck", &P::cruck);
    d.field("pressedSpaceTime", &P::pressedSpaceTime).field("fp", &P::fp).field("r", &P::r).field("r1", &P::r1);
    d.field("fa", &P::fa).field("life", &P::life).field("kxcamera", &P::kxcamera).field("kycamera", &P::kycamera);
    d.link("sw", &P::sw);
    d.link("breakwall", &P::breakwall).link("breakwall2", &P::breakwall2).link("edgewall", &P::edgewall);
    d.link("backgr", &P::backgr).link("wall", &P::wall).link("diamPurple", &P::diamPurple).link("box", &P::box);
    d.link("box2", &P::box2).link("boxTnt", &P::boxTnt).link("stone", &P::stone).link("seiv", &P::seiv);
    d.link("grass", &P::grass).link("szhip", &P::szhip).link("sunduk", &P::sunduk).link("sundukkey", &P::sundukkey);
    d.link("doorkey", &P::doorkey).link("zmei_7", &P::zmei_7).link("zmei_8", &P::zmei_8);
    d.link("defzmei_7", &P::defzmei_7).link("defzmei_8", &P::defzmei_8).link("Grizz", &P::Grizz).link("Bat", &P::Bat);
    d.link("defobject", &P::defobject).link("doordefobject", &P::doordefobject).link("telega", &P::telega);
    d.link("mine", &P::mine).link("shipleft", &P::shipleft).link("shipright", &P::shipright).link("richar", &P::richar);
    d.field("dead", &P::dead).field("array2D", &P::array2D);
}

void plrScrpt::create() {
    enterCheckpointLevel(engine());
    // Kept as the base colour: a blink frame starts from it and changes only the alpha.
    if (object().sprite) tmp = object().sprite->color;
    anim = object().animator ? &*object().animator : nullptr;
    pospl = object().position();
    if (sf::SceneObject* cam = mcamera.get()) poscamera = cam->position();
    engine().log().line(PauseScript::ft ? "True" : "False");
    // The build has to follow the reads above, because placePlayer replaces x and y of `pospl` and
    // `poscamera` but keeps the z they took from the scene.
    if (PauseScript::ft)
        buildFromSnapshot();
    else
        buildFromText();
}

// Sets the player and the camera on the cell outright instead of gliding them there, so both are
// at their targets when the first frame runs.
void plrScrpt::placePlayer(int x, int y) {
    occupant_.set(x, y, object().id());
    pospl = {float(x), float(y), pospl.z};
    object().setPosition(pospl);
    poscamera = {float(x), float(y), poscamera.z};
    if (sf::SceneObject* cam = mcamera.get()) cam->setPosition(poscamera);
}

void plrScrpt::createFromTemplate(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y, float z) {
    // Without the template the code stays on the board; only the object is missing.
    if (sf::SceneObject* made = instantiateOrWarn(tmpl, name, {float(x), float(y), z}, "its cells get no object"))
        occupant_.set(x, y, made->id());
}

// A row of tokens is a column of the board: the row index is x and the place in the row is y, both
// from 0, so token 5 of row 3 fills cell (3, 5).
void plrScrpt::buildFromText() {
    LevelTokens tokens = splitLevelText(textFile.text);
    if (!textFile.present())
        engine().warn("plrScrpt on \"" + object().name + "\": no level text is linked; the board is left empty");
    else if (!tokens.complete)
        engine().warn("level text \"" + textFile.name +
                      "\" has fewer than 32 lines of 32 tokens; the missing cells are left empty");
    for (int x = 0; x < 32; ++x) {
        linin.assign(tokens.token[x].begin(), tokens.token[x].end());
        for (int y = 0; y < 32; ++y) {
            symb = linin[std::size_t(y)];
            const TemplateEntry* e = entryForToken(symb);
            // A token without an entry writes nothing, so the cell keeps the code it had.
            if (!e) continue;
            array2D.set(x, y, e->code);
            if (e->templ) createFromTemplate(this->*(e->templ), e->templName, x, y, e->zText);
            switch (e->code) {
            case PlrCell::Player: placePlayer(x, y); break;
            case PlrCell::Diamond:
            case PlrCell::DiamondChest: ++vsegoFiolCoint; break;
            case PlrCell::ArenaHorizontalSnake:
            case PlrCell::ArenaVerticalSnake: ++zmdefcount; break;
            case PlrCell::Bear: ++grzdefcount; break;
            default: break;
            }
        }
    }
}

// Counts the arena snakes and bears again from the cells in the snapshot, but leaves
// `vsegoFiolCoint` alone, unlike the text build.
void plrScrpt::buildFromSnapshot() {
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            PlrCell code = PauseScript::arraysec2D.get(x, y);
            // A drop caught in mid-fall has no object to come back with (its spawner makes new
            // ones): its code alone would block the shaft for good.
            if (code == PlrCell::Drop) code = PlrCell::Empty;
            // Written before the entry is looked up, so a code that has no entry still comes back
            // on the board, just without an object.
            array2D.set(x, y, code);
            const TemplateEntry* e = entryForCode(code);
            if (!e) continue;
            if (e->templ) createFromTemplate(this->*(e->templ), e->templName, x, y, e->zSnapshot);
            switch (code) {
            case PlrCell::Player: placePlayer(x, y); break;
            case PlrCell::ArenaHorizontalSnake:
            case PlrCell::ArenaVerticalSnake: ++zmdefcount; break;
            case PlrCell::Bear: ++grzdefcount; break;
            default: break;
            }
        }
    }
}

// Sets code and owner together. Code that writes only `array2D`, as the hammer and hook marks do,
// leaves the owner on record.
void plrScrpt::occupy(int x, int y, PlrCell code, const sf::SceneObject& who) {
    array2D.set(x, y, code);
    occupant_.set(x, y, who.id());
}

// Writes nothing when mayLeave refuses. With `playerTakesBack`, a cell the player stands in gets
// his code and id back; emptying it would wipe him off the board while he is still there.
bool plrScrpt::leaveCell(int x, int y, const sf::SceneObject& who, const LeaveRules& rules) {
    if (!mayLeave(x, y, who, rules)) return false;
    if (rules.playerTakesBack && cellX() == x && cellY() == y) {
        occupy(x, y, PlrCell::Player, object());
    } else {
        array2D.set(x, y, PlrCell::Empty);
        occupant_.set(x, y, 0);
    }
    return true;
}

// Owner 0 means nobody. If another object's id is in the cell, that object has taken it meanwhile
// and the request is dropped silently.
void plrScrpt::reclaim(int x, int y, PlrCell code, const sf::SceneObject& who) {
    const sf::ObjectId there = occupant_.get(x, y);
    if (there == 0 || there == who.id()) occupy(x, y, code, who);
}

// Each holder sets its own bit, so holds overlap without counting: holding twice under one name
// still needs a single release.
void plrScrpt::holdInput(InputHold who) {
    inputHolds_ |= std::uint8_t(who);
    almove = false;
}

void plrScrpt::releaseInput(InputHold who) {
    inputHolds_ &= std::uint8_t(~std::uint8_t(who));
    // Input returns only when the last hold is gone. killPlayer clears `almove` without setting a
    // hold, so the `dead` test is what stops a later release, such as the end of a burn, from
    // giving a dead player input.
    if (!dead && inputHolds_ == 0) almove = true;
}

void plrScrpt::play(const std::string& state) {
    if (anim) anim->play(state);
}

bool plrScrpt::atRest() const { return sf::sameSpot(object().position(), pospl); }

bool plrScrpt::input(KeypadDir d) const { return directionInput(engine(), sw.get(), d); }

void plrScrpt::frame() {
    // Held input stops the blink and the glide as well, so the player may stay between two cells
    // until it is released.
    if (!almove) {
        cameraStep();
        return;
    }
    if (hammer || cruck) {
        // A tool holds the player where he stands, even between two cells.
        if (mig)
            blinkStep();
        else if (cruck)
            hook();
        else
            hammerStrike();
        cameraStep();
        return;
    }
    // At most one of these four takes effect: a successful step puts `pospl` a cell ahead of the
    // object, so atRest() fails for the directions after it. The same test keeps idlePose from
    // replacing the step's pose.
    stepTest(KeypadDir::Up, 0, 1);
    stepTest(KeypadDir::Down, 0, -1);
    stepTest(KeypadDir::Right, 1, 0);
    stepTest(KeypadDir::Left, -1, 0);
    idlePose();
    if (mig) blinkStep();
    object().setPosition(sf::moveTowards(object().position(), pospl, engine().deltaTime() * speed));
    cameraStep();
}

bool plrScrpt::stepTest(KeypadDir d, int dx, int dy) {
    if (!input(d)) return false;
    const int x = cellX(), y = cellY();
    if (!mayLeave(x, y, object(), kStepLeave) || !atRest()) return false;
    // Set before the target is looked at, so a step that the next cell refuses sets it too.
    fp = true;
    if (!kStepTargets.has(cellAt(x + dx, y + dy))) return false;
    leaveCell(x, y, object(), kStepLeave);
    occupy(x + dx, y + dy, PlrCell::Player, object());
    switch (d) {
    case KeypadDir::Up:
        ++kycamera;
        // Up and down share `k`, whose parity alternates two states. If `k` was 4, a step up makes
        // it 5 and plays "New State 0"; the next makes it 6 and plays "New State 1".
        ++k;
        r = KeypadDir::Up;
        play(k % 2 == 0 ? "New State 1" : "New State 0");
        break;
    case KeypadDir::Down:
        --kycamera;
        ++k;
        r = KeypadDir::Down;
        play(k % 2 == 0 ? "New State" : "New State 2");
        break;
    case KeypadDir::Right:
    case KeypadDir::Left: {
        const bool right = d == KeypadDir::Right;
        kxcamera += right ? 1 : -1;
        r = d;
        // Vertical steps leave `r1` alone, so on the ground the idle pose still faces the last
        // sideways direction.
        r1 = d;
        // Looks under the cell being entered, not under the one being left.
        if (cellAt(x + dx, y - 1) == PlrCell::Empty) {
            play(right ? "New State 5" : "New State 7");   // a step into air keeps the walk cycle
        } else {
            walkPose(right);
        }
        break;
    }
    case KeypadDir::None: break;
    }
    pospl = pospl + sf::Vec3{float(dx), float(dy), 0};
    return true;
}

// Plays the present pose and then advances, so the cycle repeats after four calls. The remainder
// in C++ keeps its sign, hence the added 4: an `fa` of -1 becomes 3, and 6 becomes 2.
void plrScrpt::walkPose(bool right) {
    static const char* const kRightCycle[] = {"New State 12", "New State 15", "New State 8", "New State 15"};
    static const char* const kLeftCycle[] = {"New State 14", "New State 13", "New State 11", "New State 13"};
    // `fa` is public and scene data may set it to anything: keep it on the cycle.
    fa = (fa % 4 + 4) % 4;
    play(right ? kRightCycle[fa] : kLeftCycle[fa]);
    fa = (fa + 1) % 4;
}

void plrScrpt::idlePose() {
    const Sw* s = sw.get();
    // A direction still set on `sw` leaves the last pose standing. Without the link, only an
    // unfinished glide holds the idle pose back.
    if ((s && s->dir != KeypadDir::None) || !atRest()) return;
    const int x = cellX(), y = cellY();
    // Asked for on every frame at rest: by number.
    if (!anim) return;
    // Tested before the ground, so something held overhead decides the pose even when he stands on
    // a floor.
    if (kHeldUpSet.has(cellAt(x, y + 1))) {
        idle_.keepStone.play(*anim);
        return;
    }
    // A drop below counts as air like an empty cell; the pose then follows `r`, the last direction
    // of all, instead of `r1`.
    PlrCell below = cellAt(x, y - 1);
    if (below != PlrCell::Empty && below != PlrCell::Drop) {
        (r1 == KeypadDir::Left ? idle_.groundLeft : idle_.groundRight).play(*anim);
        return;
    }
    switch (r) {
    case KeypadDir::Down: idle_.down.play(*anim); break;
    case KeypadDir::Up: idle_.up.play(*anim); break;
    case KeypadDir::Left: idle_.left.play(*anim); break;
    case KeypadDir::Right: idle_.right.play(*anim); break;
    case KeypadDir::None: break;
    }
}

void plrScrpt::hammerStrike() {
    struct Strike {
        KeypadDir d;
        int dx, dy;
    };
    static const Strike kOrder[] = {{KeypadDir::Up, 0, 1}, {KeypadDir::Down, 0, -1}, {KeypadDir::Right, 1, 0},
                                    {KeypadDir::Left, -1, 0}};
    // The loop does not stop at the first strike: with two directions held, both neighbours are
    // struck in table order, and the later pose is requested last.
    for (const Strike& s : kOrder) {
        const int x = cellX(), y = cellY();
        if (!input(s.d) || cellAt(x, y) != PlrCell::Player || !atRest()) continue;
        const bool ground = cellAt(x, y - 1) != PlrCell::Empty;
        switch (s.d) {
        case KeypadDir::Up: play("New State 28"); break;
        case KeypadDir::Down: play("New State 29"); break;
        case KeypadDir::Right: play(ground ? "New State 33" : "New State 30"); break;
        case KeypadDir::Left: play(ground ? "New State 32" : "New State 31"); break;
        case KeypadDir::None: break;
        }
        // The swing plays even when there is nothing to strike; a mark goes only onto a code in
        // `kHammerSet`.
        if (kHammerSet.has(cellAt(x + s.dx, y + s.dy))) array2D.set(x + s.dx, y + s.dy, PlrCell::HitMark);
    }
}

void plrScrpt::hook() {
    const int x = cellX(), y = cellY();
    const bool ready = cellAt(x, y) == PlrCell::Player && atRest();
    const bool air = cellAt(x, y - 1) == PlrCell::Empty;
    // Pulls what stands two or three cells away one cell closer; `side` is +1 right, -1 left.
    auto pull = [&](int side, const CodeSet& set, PlrCell mark, const char* near2, const char* near2Ground,
                    const char* near3, const char* near3Ground) {
        // The neighbouring cell must be empty, or what is pulled from two cells away would have no
        // room. With the player at x = 10 pulling from the right, cell 11 must be empty; a match
        // at 12 is marked, and 13 is considered only when 12 is empty too.
        if (cellAt(x + side, y) != PlrCell::Empty) return;
        if (set.has(cellAt(x + 2 * side, y))) {
            array2D.set(x + 2 * side, y, mark);
            play(air ? near2 : near2Ground);
        } else if (cellAt(x + 2 * side, y) == PlrCell::Empty && set.has(cellAt(x + 3 * side, y))) {
            // Only the mark is written here; the marked object makes the one-cell move itself
            // through its hook rule.
            array2D.set(x + 3 * side, y, mark);
            play(air ? near3 : near3Ground);
        }
    };
    // Right wins when both directions are held, so a frame pulls from one side at most.
    if (input(KeypadDir::Right) && ready) {
        pull(1, kRightHookSet, PlrCell::HookLeftMark, "New State 40", "New State 41", "New State 35", "New State 37");
    } else if (input(KeypadDir::Left) && ready) {
        pull(-1, kLeftHookSet, PlrCell::HookRightMark, "New State 38", "New State 39", "New State 34", "New State 36");
    }
}

void plrScrpt::blinkStep() {
    ++b;   // wraps from 255 to 0
    sf::Color c = tmp;
    // Hides the sprite for one frame in ten. Because 256 is not a multiple of ten, the wrap
    // shortens one gap: after 250 the next hidden frame is 0, six frames later instead of ten.
    c.a = (b % 10 == 0) ? 0.0f : 1.0f;
    if (object().sprite) object().sprite->color = c;
    // strikePlayer renews `pressedSpaceTime` with each strike that lands outside the trap form, so
    // an unguarded hit during the blink makes it last longer.
    if (engine().time() - pressedSpaceTime > 2.0f) {
        // The frame that ends the blink may be a hidden one, so the alpha is put back explicitly.
        c.a = 1;
        if (object().sprite) object().sprite->color = c;
        // Repairs the cell after hazards that moved into it or marked it during the blink. The
        // player owns it again, so an enemy that walks on does not clear it behind him.
        occupy(cellX(), cellY(), PlrCell::Player, object());
        // From here on guarded strikes hurt him again.
        mig = false;
    }
}

// Gives the player a dead zone of one cell each way. The second step right brings `kxcamera` to 2,
// which moves the target one cell and sets the offset back to 1, so each further step right moves
// it again. Turning back then takes three steps, through 0 and -1 to -2, before the target moves
// left. One call shifts one axis, vertical first; a sideways excess waits for a later frame.
void plrScrpt::cameraStep() {
    if (kycamera >= 2) {
        poscamera = poscamera + sf::Vec3{0, 1, 0};
        kycamera = 1;
    } else if (kycamera <= -2) {
        poscamera = poscamera + sf::Vec3{0, -1, 0};
        kycamera = -1;
    } else if (kxcamera >= 2) {
        poscamera = poscamera + sf::Vec3{1, 0, 0};
        kxcamera = 1;
    } else if (kxcamera <= -2) {
        poscamera = poscamera + sf::Vec3{-1, 0, 0};
        kxcamera = -1;
    }
    // Follows at the player's own glide speed. Without a camera link the target is still kept up
    // to date.
    if (sf::SceneObject* cam = mcamera.get())
        cam->setPosition(sf::moveTowards(cam->position(), poscamera, engine().deltaTime() * speed));
}

}  // namespace stonefall
