// The hit protocol: how each kind of hazard strikes the player, the blink that follows a strike,
// and the death on the last life. The hazards themselves come with their own objects; here a
// stand-in hazard strikes with a chosen form when told.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "checkpoint/hit.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// A stand-in hazard: strikes once with its form when told, and, like every drop and flame jet
// of a level, can watch the player's animator for the end of a burn.
class StrikeProbe : public sf::BehaviourOf<StrikeProbe> {
public:
    sf::Link<plrScrpt> brd;
    sf::Link<sf::SceneObject> losepanel;
    HitForm form = HitForm::Enemy;
    std::string burnState = "HimOzog";
    bool pollBurn = false;
    bool armed = false;
    HitResult last;

    static void describe(sf::Describer<StrikeProbe>& d) {
        d.link("brd", &StrikeProbe::brd).link("losepanel", &StrikeProbe::losepanel);
        d.field("burnState", &StrikeProbe::burnState).field("pollBurn", &StrikeProbe::pollBurn);
        d.op("strike", &StrikeProbe::strike);
    }
    void strike() { armed = true; }
    void frame() override {
        plrScrpt* hub = brd.get();
        if (!hub) return;
        if (armed) {
            armed = false;
            last = strikePlayer(*hub, form, losepanel, burnState);
        }
        if (pollBurn) pollBurnEnd(*hub, losepanel);
    }
};

constexpr int kPx = 2, kPy = 1;   // the player's cell in the room below

CheckpointLevel room() {
    CheckpointLevel level;
    level.picture = {
        "#####",
        "#...#",
        "#.@.#",
        "#####",
    };
    return level;
}

// A checkpoint room with the player standing on the floor, and stand-in hazards added in code.
class HitScene {
public:
    HitScene() : g(room()) { g.game().registry.add<StrikeProbe>("StrikeProbe"); }

    // A hazard striking with `form`, linked to the hub and to the panel `panel` ("" for none).
    StrikeProbe& hazard(HitForm form, const std::string& panel = "LosePanel", const std::string& burnState = "HimOzog") {
        sf::SceneObject& o = g.e().createObject("Hazard" + std::to_string(++made_));
        StrikeProbe& p = o.add<StrikeProbe>();
        p.brd = sf::Link<plrScrpt>(&g.game().obj("Player"));
        if (!panel.empty()) p.losepanel = sf::Link<sf::SceneObject>(&g.game().obj(panel));
        p.form = form;
        p.burnState = burnState;
        p.pollBurn = form == HitForm::Burn;
        return p;
    }
    // A second lose panel, hidden, as each hazard has its own.
    void addPanel(const std::string& name) {
        sf::SceneObject& o = g.e().createObject(name);
        o.ui = true;
        o.setActive(false);
    }
    // Strikes in the next frame and runs that frame.
    HitResult strike(StrikeProbe& p, float dt = 1.0f / 60.0f) {
        p.strike();
        g.run(1, dt);
        return p.last;
    }
    plrScrpt& hub() { return g.hub(); }
    sf::Engine& e() { return g.e(); }
    float alpha() { return g.game().obj("Player").sprite->color.a; }
    std::string state() { return hub().anim->currentStateName(); }
    bool shown(const std::string& panel) { return e().events().has("panel", "show " + panel); }
    int showings(const std::string& panel) {
        auto t = e().events().texts("panel");
        return int(std::count(t.begin(), t.end(), "show " + panel));
    }
    // Frames until `done` holds (at most `limit`); true when it came.
    template <class F>
    bool runUntil(F done, int limit, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            g.run(1, dt);
        }
        return done();
    }

    CheckpointGame g;

private:
    int made_ = 0;
};

bool isHitState(const std::string& s) { return s == "plrHitStone" || s == "HimOzog" || s == "Ozog"; }

// ---------------------------------------------------------------------------------------------
// The forms side by side.

struct FormCase {
    const char* name;
    HitForm form;
    const char* burnState;
    bool guarded;        // spares a blinking player
    int lifeTaken;       // the trap takes none
    const char* hit;     // the hit state, "" for none
    bool diesAtBurnEnd;  // the death test waits for "OutOzog"
    const char* deathAfterLeft;   // the death state after a step left
    const char* deathNoStep;      // the death state before any step (`r` = 0)
};

const FormCase kForms[] = {
    {"FallingObject", HitForm::FallingObject, "", false, 1, "plrHitStone", false, "DieStone", "DieStone"},
    {"Drop", HitForm::Burn, "HimOzog", true, 1, "HimOzog", true, "DieEnemyLeft", "DieEnemyRight"},
    {"Flame", HitForm::Burn, "Ozog", true, 1, "Ozog", true, "DieEnemyLeft", "DieEnemyRight"},
    {"Enemy", HitForm::Enemy, "", true, 1, "", false, "DieEnemyLeft", "DieEnemyRight"},
    {"EnemyUnguarded", HitForm::EnemyUnguarded, "", false, 1, "", false, "DieEnemyLeft", "DieEnemyRight"},
    {"Blast", HitForm::Blast, "", true, 1, "", false, "DieEnemyLeft", "DieEnemyRight"},
    {"Trap", HitForm::Trap, "", false, 0, "", false, "DieEnemyLeft", "DieEnemyRight"},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class HitForms : public ::testing::TestWithParam<FormCase> {};

INSTANTIATE_TEST_SUITE_P(Forms, HitForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST_P(HitForms, FirstStrikeOnAnUnhurtPlayer) {
    const FormCase& c = GetParam();
    HitScene s;
    StrikeProbe& h = s.hazard(c.form, "LosePanel", c.burnState);
    const HitResult res = s.strike(h);
    const bool trap = c.form == HitForm::Trap;

    EXPECT_TRUE(res.struck);
    EXPECT_EQ(res.killed, trap);
    EXPECT_EQ(s.hub().life, 3 - c.lifeTaken);
    // The trap leaves the blink alone; every other form starts it now.
    EXPECT_EQ(s.hub().mig, !trap);
    if (!trap) {
        EXPECT_FLOAT_EQ(s.hub().pressedSpaceTime, s.e().time());
    }
    if (*c.hit) {
        EXPECT_EQ(s.state(), c.hit);
    } else if (!trap) {
        EXPECT_FALSE(isHitState(s.state())) << s.state();
    }
    EXPECT_EQ(s.hub().almove, !trap && c.form != HitForm::Burn);
    EXPECT_EQ(s.hub().dead, trap);
    EXPECT_EQ(s.shown("LosePanel"), trap);
    EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::Player);
}

TEST_P(HitForms, SecondStrikeWhileTheBlinkRuns) {
    const FormCase& c = GetParam();
    HitScene s;
    StrikeProbe& first = s.hazard(HitForm::Enemy);
    StrikeProbe& second = s.hazard(c.form, "LosePanel", c.burnState);
    s.strike(first);
    const float firstTime = s.hub().pressedSpaceTime;
    s.g.run(30);   // half a second into the blink
    ASSERT_TRUE(s.hub().mig);

    const HitResult res = s.strike(second);
    if (c.form == HitForm::Trap) {
        // The trap kills a blinking player too, still without taking a life.
        EXPECT_TRUE(res.killed);
        EXPECT_EQ(s.hub().life, 2);
        EXPECT_TRUE(s.hub().dead);
        EXPECT_EQ(s.state(), "DieEnemyRight");
        return;
    }
    EXPECT_EQ(res.struck, !c.guarded);
    EXPECT_EQ(s.hub().life, c.guarded ? 2 : 1);
    if (c.guarded) {
        EXPECT_FLOAT_EQ(s.hub().pressedSpaceTime, firstTime);
        EXPECT_TRUE(s.hub().almove);
        EXPECT_FALSE(isHitState(s.state())) << s.state();
    } else {
        EXPECT_GT(s.hub().pressedSpaceTime, firstTime);
        if (*c.hit) {
            EXPECT_EQ(s.state(), c.hit);
        }
    }
    // The blink ends 2 s after the last strike that landed.
    s.runUntil([&] { return s.e().time() - firstTime > 2.1f; }, 200);
    EXPECT_EQ(s.hub().mig, !c.guarded);
    EXPECT_FALSE(s.hub().dead);
}

TEST_P(HitForms, TheLastLife) {
    const FormCase& c = GetParam();
    for (KeypadDir r : {KeypadDir::Left, KeypadDir::None}) {
        SCOPED_TRACE(r == KeypadDir::Left ? "after a step left" : "before any step");
        HitScene s;
        StrikeProbe& h = s.hazard(c.form, "LosePanel", c.burnState);
        s.hub().life = 1;
        s.hub().r = r;
        const char* death = r == KeypadDir::Left ? c.deathAfterLeft : c.deathNoStep;
        const HitResult res = s.strike(h);
        const float struckAt = s.e().time();
        EXPECT_EQ(s.hub().life, 1 - c.lifeTaken);

        if (c.diesAtBurnEnd) {
            // Still alive while he burns: no death, no panel, no input.
            EXPECT_FALSE(res.killed);
            EXPECT_FALSE(s.hub().dead);
            EXPECT_FALSE(s.shown("LosePanel"));
            EXPECT_EQ(s.state(), c.hit);
            bool inputSeen = false;
            ASSERT_TRUE(s.runUntil(
                [&] {
                    inputSeen = inputSeen || s.hub().almove;
                    return s.hub().dead;
                },
                120));
            EXPECT_FALSE(inputSeen);
            // The burn lasts its animation: "HimOzog" and "Ozog" run 1 s before "OutOzog".
            EXPECT_GE(s.e().time() - struckAt, 1.0f);
        } else {
            EXPECT_TRUE(res.killed);
        }
        EXPECT_TRUE(s.hub().dead);
        EXPECT_FALSE(s.hub().almove);
        EXPECT_EQ(s.state(), death);
        EXPECT_TRUE(s.shown("LosePanel"));
        EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::Player);

        // Dead for good: the board runs on, input never comes back.
        s.g.run(200);
        EXPECT_FALSE(s.hub().almove);
        EXPECT_EQ(s.state(), death);
    }
}

TEST_P(HitForms, AMissingLosePanelWarnsAndTheDeathStands) {
    const FormCase& c = GetParam();
    HitScene s;
    StrikeProbe& h = s.hazard(c.form, "", c.burnState);
    s.hub().life = 1;
    s.strike(h);
    s.runUntil([&] { return s.hub().dead; }, 120);
    EXPECT_TRUE(s.hub().dead);
    EXPECT_FALSE(s.hub().almove);
    EXPECT_FALSE(s.shown("LosePanel"));
    const auto& w = s.e().log().warnings();
    EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](const std::string& l) { return l.find("lose panel") != std::string::npos; }));
    s.g.run(10);
}

// ---------------------------------------------------------------------------------------------
// Deaths.

TEST(HitDeath, TheDeathStateFollowsTheLastStep) {
    const std::pair<KeypadDir, const char*> cases[] = {{KeypadDir::None, "DieEnemyRight"},
                                                       {KeypadDir::Left, "DieEnemyLeft"},
                                                       {KeypadDir::Right, "DieEnemyRight"},
                                                       {KeypadDir::Up, "DieEnemyRight"},
                                                       {KeypadDir::Down, "DieEnemyRight"}};
    for (const auto& [r, death] : cases) {
        HitScene s;
        StrikeProbe& h = s.hazard(HitForm::Enemy);
        s.hub().life = 1;
        s.hub().r = r;
        s.strike(h);
        EXPECT_EQ(s.state(), death) << "r = " << int(r);
    }
}

TEST(HitDeath, ThreeGuardedStrikesTwoSecondsApart) {
    HitScene s;
    s.hub().r = KeypadDir::Left;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    for (int expected : {2, 1, 0}) {
        s.strike(bear);
        EXPECT_EQ(s.hub().life, expected);
        EXPECT_EQ(s.hub().dead, expected == 0);
        if (expected) {
            ASSERT_TRUE(s.runUntil([&] { return !s.hub().mig; }, 200));
        }
    }
    EXPECT_EQ(s.state(), "DieEnemyLeft");
    EXPECT_EQ(s.showings("LosePanel"), 1);
}

TEST(HitDeath, StrikesGoOnBelowZeroAndRepeatTheDeath) {
    HitScene s;
    StrikeProbe& stone = s.hazard(HitForm::FallingObject);
    StrikeProbe& snake = s.hazard(HitForm::EnemyUnguarded);
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    s.hub().life = 1;
    s.strike(stone);
    ASSERT_TRUE(s.hub().dead);
    EXPECT_EQ(s.state(), "DieStone");

    s.g.run(10);
    EXPECT_TRUE(s.strike(stone).killed);
    EXPECT_EQ(s.hub().life, -1);
    EXPECT_EQ(s.state(), "DieStone");
    EXPECT_TRUE(s.strike(snake).killed);
    EXPECT_EQ(s.hub().life, -2);
    EXPECT_EQ(s.state(), "DieEnemyRight");
    // The blink never ends for a dead player, so the guarded hazards leave him alone.
    EXPECT_FALSE(s.strike(bear).struck);
    EXPECT_EQ(s.hub().life, -2);
    // The panel is already up; showing it again changes nothing.
    EXPECT_TRUE(s.g.game().obj("LosePanel").activeSelf());
    EXPECT_EQ(s.showings("LosePanel"), 1);
}

TEST(HitDeath, ADeadPlayerNeverGetsInputBack) {
    // The trap kills at full lives, so the end of a burn finds lives left and would give the
    // input back if nothing stopped it.
    HitScene s;
    StrikeProbe& trap = s.hazard(HitForm::Trap);
    StrikeProbe& drop = s.hazard(HitForm::Burn);   // polls for "OutOzog" every frame
    s.strike(trap);
    ASSERT_TRUE(s.hub().dead);
    EXPECT_EQ(s.hub().life, 3);

    s.hub().anim->play("OutOzog");
    s.g.run(1);
    ASSERT_EQ(s.state(), "OutOzog");
    s.g.run(5);
    EXPECT_FALSE(s.hub().almove);
    EXPECT_FALSE(pollBurnEnd(s.hub(), drop.losepanel));
    EXPECT_FALSE(s.hub().almove);
    s.hub().releaseInput(plrScrpt::InputHold::Burn);
    EXPECT_FALSE(s.hub().almove);

    // A live player does get it back.
    HitScene live;
    live.hub().almove = false;
    live.hub().releaseInput(plrScrpt::InputHold::Burn);
    EXPECT_TRUE(live.hub().almove);
}

TEST(HitDeath, ADeadPlayerKeepsHisDeathPose) {
    // Later hits still count, but no hit state replaces the death state.
    for (HitForm f : {HitForm::FallingObject, HitForm::Burn}) {
        HitScene s;
        StrikeProbe& trap = s.hazard(HitForm::Trap);
        StrikeProbe& h = s.hazard(f);
        s.strike(trap);
        ASSERT_EQ(s.state(), "DieEnemyRight");
        EXPECT_TRUE(s.strike(h).struck);
        EXPECT_EQ(s.hub().life, 2);
        s.g.run(120);
        EXPECT_EQ(s.state(), "DieEnemyRight");
        EXPECT_FALSE(s.hub().almove);
    }
}

TEST(HitDeath, TheDyingPlayerIsVisible) {
    // Killed on one of the blink's invisible frames, the player must not stay invisible: the
    // blink stops with his input.
    HitScene s;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    StrikeProbe& stone = s.hazard(HitForm::FallingObject);
    s.strike(bear);
    s.hub().life = 1;
    ASSERT_TRUE(s.runUntil([&] { return s.alpha() == 0.0f; }, 20));
    // Ten frames on the blink hides him again, in the frame the stone strikes after the hub.
    s.g.run(9);
    ASSERT_EQ(s.alpha(), 1.0f);
    s.strike(stone);
    ASSERT_TRUE(s.hub().dead);
    EXPECT_EQ(s.alpha(), 1.0f);
    s.g.run(30);
    EXPECT_EQ(s.alpha(), 1.0f);
}

TEST(HitDeath, EveryBurningHazardShowsItsOwnPanel) {
    HitScene s;
    s.addPanel("LosePanel2");
    StrikeProbe& drop = s.hazard(HitForm::Burn, "LosePanel", "HimOzog");
    s.hazard(HitForm::Burn, "LosePanel2", "Ozog");   // struck nothing, polls all the same
    s.hub().life = 1;
    s.strike(drop);
    ASSERT_TRUE(s.runUntil([&] { return s.hub().dead; }, 120));
    EXPECT_EQ(s.hub().life, 0);
    EXPECT_TRUE(s.shown("LosePanel"));
    EXPECT_TRUE(s.shown("LosePanel2"));
}

// ---------------------------------------------------------------------------------------------
// Strikes in the same frame, and the burn.

TEST(HitStrike, GuardedHazardsInOneFrameTakeOneLife) {
    for (HitForm f : {HitForm::Enemy, HitForm::Blast, HitForm::Burn}) {
        HitScene s;
        StrikeProbe& a = s.hazard(f);
        StrikeProbe& b = s.hazard(f);
        a.strike();
        b.strike();
        s.g.run(1);
        EXPECT_EQ(s.hub().life, 2) << int(f);
        EXPECT_TRUE(a.last.struck);
        EXPECT_FALSE(b.last.struck);
    }
    HitScene s;
    StrikeProbe& a = s.hazard(HitForm::EnemyUnguarded);
    StrikeProbe& b = s.hazard(HitForm::FallingObject);
    a.strike();
    b.strike();
    s.g.run(1);
    EXPECT_EQ(s.hub().life, 1);
}

TEST(HitStrike, TheBurnFreezesTheBlinkUntilOutOzog) {
    HitScene s;
    StrikeProbe& drop = s.hazard(HitForm::Burn);
    s.strike(drop);
    const float struckAt = s.hub().pressedSpaceTime;
    const float frozen = s.alpha();
    while (s.state() != "OutOzog") {
        ASSERT_FALSE(s.hub().almove);
        ASSERT_EQ(s.alpha(), frozen);
        ASSERT_LT(s.e().time() - struckAt, 1.2f);
        s.g.run(1);
    }
    s.g.run(1);   // the drop sees "OutOzog" and gives the input back
    EXPECT_TRUE(s.hub().almove);
    EXPECT_TRUE(s.hub().mig);
    ASSERT_TRUE(s.runUntil([&] { return !s.hub().mig; }, 120));
    EXPECT_GT(s.e().time() - struckAt, 2.0f);
    EXPECT_EQ(s.hub().life, 2);
}

TEST(HitStrike, AStoneOnABurningPlayerLetsTheBurnEnd) {
    // The burn gives input back only at "OutOzog"; a stone's hit state in its place would
    // leave the player without input and without a death.
    for (bool sameFrame : {false, true}) {
        HitScene s;
        StrikeProbe& drop = s.hazard(HitForm::Burn);
        StrikeProbe& stone = s.hazard(HitForm::FallingObject);
        drop.strike();
        if (sameFrame) stone.strike();
        s.g.run(1);
        if (!sameFrame) s.strike(stone);
        EXPECT_EQ(s.hub().life, 1);
        EXPECT_EQ(s.state(), "HimOzog");
        ASSERT_TRUE(s.runUntil([&] { return s.hub().almove; }, 120)) << "sameFrame " << sameFrame;
        EXPECT_FALSE(s.hub().dead);
    }
}

// ---------------------------------------------------------------------------------------------
// The blink.

TEST(HitBlink, FlickersOneFrameInTenAndCountsFramesWhilePaused) {
    HitScene s;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    s.strike(bear);
    std::vector<int> hidden;
    for (int i = 0; i < 60; ++i) {
        s.g.run(1);
        if (s.alpha() == 0.0f) {
            hidden.push_back(i);
        } else {
            EXPECT_EQ(s.alpha(), 1.0f);
        }
    }
    ASSERT_EQ(hidden.size(), 6u);
    for (std::size_t i = 1; i < hidden.size(); ++i) EXPECT_EQ(hidden[i] - hidden[i - 1], 10);

    // Paused: game time stands still, the frames go on counting. Over 256 frames the counter
    // takes every value once; 26 of them are multiples of ten.
    s.e().setTimeScale(0);
    int hiddenPaused = 0;
    for (int i = 0; i < 256; ++i) {
        s.g.run(1);
        if (s.alpha() == 0.0f) ++hiddenPaused;
    }
    EXPECT_EQ(hiddenPaused, 26);
    EXPECT_TRUE(s.hub().mig);
}

TEST(HitBlink, EndsAfterTwoSecondsOfGameTime) {
    // Quarter-second frames put a frame exactly 2.0 s after the strike: the blink still runs
    // there, and ends on the next frame.
    const float dt = 0.25f;
    HitScene s;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    s.strike(bear, dt);
    const float struckAt = s.hub().pressedSpaceTime;
    s.g.run(2, dt);
    s.e().setTimeScale(0);
    s.g.run(600, dt);   // 150 s of paused frames count for nothing
    EXPECT_TRUE(s.hub().mig);
    EXPECT_FLOAT_EQ(s.e().time() - struckAt, 0.5f);
    s.e().setTimeScale(1);
    while (s.e().time() - struckAt < 2.0f) {
        s.g.run(1, dt);
        EXPECT_TRUE(s.hub().mig) << s.e().time() - struckAt;
    }
    EXPECT_FLOAT_EQ(s.e().time() - struckAt, 2.0f);
    s.g.run(1, dt);
    EXPECT_FALSE(s.hub().mig);
    EXPECT_EQ(s.alpha(), 1.0f);
    s.g.run(40, dt);
    EXPECT_EQ(s.alpha(), 1.0f);
}

TEST(HitBlink, TheEndWritesThePlayerBackWhateverTheCellHolds) {
    for (PlrCell code : {PlrCell::BlastMark, PlrCell::DestroyMark, PlrCell::Bear, PlrCell::SpikeLeft,
                         PlrCell::Stone, PlrCell::Empty}) {
        HitScene s;
        StrikeProbe& bear = s.hazard(HitForm::Enemy);
        s.strike(bear);
        s.hub().array2D.set(kPx, kPy, code);
        s.runUntil([&] { return s.e().time() - s.hub().pressedSpaceTime > 1.9f; }, 200);
        EXPECT_EQ(s.g.at(kPx, kPy), code) << "repaired before the blink ended";
        ASSERT_TRUE(s.runUntil([&] { return !s.hub().mig; }, 20));
        EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::Player) << int(code);
    }
}

TEST(HitBlink, AnEnemyLeavingAfterTheEndKeepsThePlayersCell) {
    // A guarded enemy walks into a blinking player's cell; the end of the blink gives the cell
    // back to the player, so the enemy moving on clears nothing.
    HitScene s;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    s.strike(bear);
    s.hub().occupy(kPx, kPy, PlrCell::Bear, bear.object());
    ASSERT_TRUE(s.runUntil([&] { return !s.hub().mig; }, 200));
    ASSERT_EQ(s.g.at(kPx, kPy), PlrCell::Player);
    s.hub().occupy(kPx + 1, kPy, PlrCell::Bear, bear.object());
    s.hub().vacate(kPx, kPy, bear.object());
    EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::Player);
}

TEST(HitBlink, EndsOnlyOnAFrameWithInput) {
    HitScene s;
    StrikeProbe& bear = s.hazard(HitForm::Enemy);
    s.strike(bear);
    s.hub().array2D.set(kPx, kPy, PlrCell::BlastMark);
    s.hub().almove = false;   // as a door or chest holds the player for its animation
    const float frozen = s.alpha();
    for (int i = 0; i < 180; ++i) {
        s.g.run(1);
        ASSERT_EQ(s.alpha(), frozen);
    }
    EXPECT_TRUE(s.hub().mig);
    EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::BlastMark);
    s.hub().almove = true;
    s.g.run(1);
    EXPECT_FALSE(s.hub().mig);
    EXPECT_EQ(s.g.at(kPx, kPy), PlrCell::Player);
    EXPECT_EQ(s.alpha(), 1.0f);
}

}  // namespace
