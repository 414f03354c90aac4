// The order of steps within a frame: creation, start, per-frame and late steps, objects made
// mid-frame, removals, and the seeded shuffle of the per-frame order.
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

using Lines = std::vector<std::string>;

// Both loads and frames write to the same trace, and frame() clears it first, so each list below
// holds the steps of one phase alone.
TEST_F(EngineTest, SceneLoadRunsEveryCreationStepBeforeAnyStartAndStartBeforeTheFirstFrameStep) {
    g.load(probes({"A", "B", "C"}));
    // No frame has run yet, so these lines can come only from the load itself.
    EXPECT_EQ(trace(), (Lines{"create A", "create B", "create C"}));

    frame();
    EXPECT_EQ(trace(), (Lines{"start A", "start B", "start C", "frame A", "frame B", "frame C", "late A", "late B",
                              "late C"}));
    // The start lines are missing this time: a start step runs once, ahead of the object's first
    // per-frame step.
    frame();
    EXPECT_EQ(trace(), (Lines{"frame A", "frame B", "frame C", "late A", "late B", "late C"}));
}

// Inner is active itself but sits under the inactive Panel, which is enough to keep it from
// starting or stepping.
TEST_F(EngineTest, InactiveObjectTakesNoStepsAndStartsWhenShown) {
    g.load(json(R"({"objects": [
        {"name": "Panel", "active": false, "behaviours": [{"type": "Probe"}]},
        {"name": "Inner", "parent": "Panel", "behaviours": [{"type": "Probe"}]},
        {"name": "A", "behaviours": [{"type": "Probe"}]}]})"));
    frame();
    EXPECT_EQ(trace(), (Lines{"start A", "frame A", "late A"}));

    // Panel and Inner start now, yet step ahead of A, which started a frame earlier: the order
    // follows creation, not the moment of starting.
    g.obj("Panel").setActive(true);
    frame();
    EXPECT_EQ(trace(), (Lines{"start Panel", "start Inner", "frame Panel", "frame Inner", "frame A", "late Panel",
                              "late Inner", "late A"}));
    g.obj("Panel").setActive(false);
    frame();
    EXPECT_EQ(trace(), (Lines{"frame A", "late A"}));
    // One record for each switch of Panel itself; Inner, shown and hidden along with it, adds
    // none, and neither does loading Panel inactive.
    EXPECT_EQ(e().events().texts("panel"), (Lines{"show Panel", "hide Panel"}));
}

// An object made mid-frame runs its creation step inside the step that made it, starts before
// the next frame's per-frame steps, and takes no step at all in the frame it was made.
TEST_F(EngineTest, ObjectFromTemplateIsCreatedAtOnceAndStepsFromTheNextFrame) {
    // Spark links once to itself and once to B, an object outside it, because a copy has to treat
    // the two differently. Its rotation and scale are set away from the defaults to show which of
    // them a copy takes over.
    g.load(json(R"({
      "templates": [{"name": "Spark", "rotation": 90, "scale": [2, 2],
                     "behaviours": [{"type": "Probe", "fields": {"value": 7, "label": "hot", "other": "Spark",
                                                                  "peer": "B"}}]}],
      "objects": [{"name": "A", "behaviours": [{"type": "Probe"}]},
                  {"name": "B", "behaviours": [{"type": "Probe"}]}]})"));
    EXPECT_EQ(trace(), (Lines{"create A", "create B"}));   // templates take no steps
    frame();

    sf::SceneObject* made = nullptr;
    // The instantiate call runs the copy's creation step, which enters this hook again before the
    // call returns. The test on step and name lets that nested call fall through, so one frame
    // makes one copy.
    hook() = [&](Probe& p, std::string_view step) {
        if (step == "frame" && p.object().name == "A") {
            made = e().instantiate(e().findTemplate("Spark"), {3, 4, 0});
            trace().push_back("made");
        }
    };
    frame();
    // Left in place, the hook would make another Spark in the next frame.
    hook() = nullptr;
    EXPECT_EQ(trace(), (Lines{"frame A", "create Spark", "made", "frame B", "late A", "late B"}));
    frame();
    // Spark starts before A steps, but takes its per-frame and late steps last, as the newest
    // object.
    EXPECT_EQ(trace(), (Lines{"start Spark", "frame A", "frame B", "frame Spark", "late A", "late B", "late Spark"}));

    ASSERT_NE(made, nullptr);
    const Probe& copy = *made->get<Probe>();
    EXPECT_EQ(copy.value, 7);
    EXPECT_EQ(copy.label, "hot");
    EXPECT_TRUE(copy.other.pointsAt(made)) << "a link to the template points at the copy";
    // B is not part of what was copied, so this link still names the same B.
    EXPECT_TRUE(copy.peer.pointsAt(&g.obj("B")));
    EXPECT_EQ(made->position(), (sf::Vec3{3, 4, 0}));
    // Position comes from the argument and rotation falls back to 0, although the template has 90;
    // only the scale is taken over, its third number filled in as 1.
    EXPECT_EQ(made->transform.rotation, 0.0f);
    EXPECT_EQ(made->transform.scale, (sf::Vec3{2, 2, 1}));
    EXPECT_FALSE(made->isTemplate());
    const sf::SceneObject* tmpl = e().findTemplate("Spark");
    EXPECT_TRUE(tmpl->get<Probe>()->other.pointsAt(tmpl)) << "the template keeps its own link";
}

TEST_F(EngineTest, CloneOfALiveObjectCarriesItsCurrentValuesAndLinks) {
    g.load(json(R"({"objects": [
        {"name": "A", "rotation": 45,
         "behaviours": [{"type": "Probe", "fields": {"other": "A", "peer": "A", "many": ["B", "A"]}}]},
        {"name": "B", "behaviours": [{"type": "Probe"}]}]})"));
    frame();
    // These values are set after the load, so a clone built from the scene data instead of the
    // live object would fail the checks below.
    probe("A").value = 42;
    probe("A").speed = 1.5f;
    probe("A").flag = true;
    probe("A").spot = {1, 2, 3};

    sf::SceneObject* clone = nullptr;
    // B makes the clone because it steps after A: by then A has counted its step of this frame.
    hook() = [&](Probe& p, std::string_view step) {
        if (step == "frame" && p.object().name == "B") clone = e().instantiate(&g.obj("A"), {5, 6, 0});
    };
    frame();
    hook() = nullptr;
    EXPECT_EQ(trace(), (Lines{"frame A", "frame B", "create A(Clone)", "late A", "late B"}));

    ASSERT_NE(clone, nullptr);
    const Probe& c = *clone->get<Probe>();
    EXPECT_EQ(c.value, 42);
    EXPECT_EQ(c.speed, 1.5f);
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.spot, (sf::Vec3{1, 2, 3}));
    // A stepped once in each of the two frames before B cloned it, and the clone has not stepped
    // yet, so its 2 can only be a copied count.
    EXPECT_EQ(c.frames, 2) << "fields outside the table are carried too";
    EXPECT_TRUE(c.other.pointsAt(clone));
    // A link to a behaviour is redirected like a link to an object: it leads to the clone's own
    // Probe, not to A's.
    EXPECT_EQ(c.peer.get(), clone->get<Probe>());
    ASSERT_EQ(c.many.size(), 2u);
    EXPECT_TRUE(c.many[0].pointsAt(&g.obj("B")));
    // Links in a list are handled one by one: B stays B, while the entry naming A now names the
    // clone.
    EXPECT_TRUE(c.many[1].pointsAt(clone));
    EXPECT_EQ(clone->position(), (sf::Vec3{5, 6, 0}));
    EXPECT_EQ(clone->transform.rotation, 0.0f);
    EXPECT_TRUE(probe("A").other.pointsAt(&g.obj("A"))) << "the original keeps its links";
}

// Returns the per-frame order of four frames in turn. Each call builds a game of its own, so two
// calls with the same seed begin from the same state and can be compared.
std::vector<Lines> frameOrders(sf::FrameOrder order, std::uint32_t seed, const Lines& names) {
    stonefall::testing::TestGame game;
    game.registry.add<Probe>("Probe");
    game.load(probes(names));
    game.e().setFrameOrder(order, seed);
    std::vector<Lines> out;
    for (int f = 0; f < 4; ++f) {
        // This steps the engine directly and not through the fixture's frame(), so the shared
        // trace must be cleared by hand; otherwise the second entry would hold sixteen names
        // instead of eight.
        trace().clear();
        game.e().step(0.25f);
        out.push_back(steps("frame"));
    }
    return out;
}

TEST_F(EngineTest, PerFrameOrderIsCreationOrderOrAReproducibleSeededShuffle) {
    const Lines names{"A", "B", "C", "D", "E", "F", "G", "H"};
    for (const Lines& f : frameOrders(sf::FrameOrder::Creation, 7, names)) EXPECT_EQ(f, names);

    const auto shuffled = frameOrders(sf::FrameOrder::Shuffle, 7, names);
    // It is enough that one of the four frames differs, since a single shuffle may happen to give
    // creation order.
    bool differs = false;
    // The loop takes a copy because sorting changes it. The names are listed alphabetically, so a
    // sorted frame equals them exactly when no name is lost or doubled.
    for (Lines f : shuffled) {
        differs = differs || f != names;
        std::sort(f.begin(), f.end());
        EXPECT_EQ(f, names) << "every behaviour steps exactly once per frame";
    }
    EXPECT_TRUE(differs) << "the shuffle changes the order";
    EXPECT_EQ(frameOrders(sf::FrameOrder::Shuffle, 7, names), shuffled) << "same seed, same orders";
    EXPECT_NE(frameOrders(sf::FrameOrder::Shuffle, 8, names), shuffled);
}

// A write to shared data is seen by every step after it in the same frame, whatever the order.
TEST_F(EngineTest, WriteIsSeenByLaterStepsInTheSameFrame) {
    for (sf::FrameOrder order : {sf::FrameOrder::Creation, sf::FrameOrder::Shuffle}) {
        SCOPED_TRACE(order == sf::FrameOrder::Creation ? "creation order" : "shuffled");
        stonefall::testing::TestGame game;
        game.registry.add<Probe>("Probe");
        // The writer stands between readers so that even creation order has some on either side of
        // it.
        game.load(probes({"R1", "R2", "W", "R3", "R4"}));
        game.e().setFrameOrder(order, 3);
        // Readers that come before W in frame 0 see this -1, which fits the f - 1 expected of them
        // below.
        int cell = -1;
        hook() = [&](Probe& p, std::string_view step) {
            if (step != "frame") return;
            if (p.object().name == "W")
                cell = game.e().frameCount();
            else
                p.value = cell;
        };
        for (int f = 0; f < 4; ++f) {
            trace().clear();
            game.e().step(0.25f);
            // This order is the list of names as they stepped, and hides the loop's setting of the
            // same name.
            const Lines order = steps("frame");
            const auto w = std::find(order.begin(), order.end(), "W") - order.begin();
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (order[i] == "W") continue;
                const int seen = game.obj(order[i]).get<Probe>()->value;
                // In frame 2 of creation order W is at index 2: R1 and R2 still read 1 from the
                // frame before, while R3 and R4 already read 2.
                EXPECT_EQ(seen, std::ptrdiff_t(i) > w ? f : f - 1) << order[i] << " in frame " << f;
            }
        }
        // The hook refers to cell and game, which end with this round, so it must be cleared
        // before they go.
        hook() = nullptr;
    }
}

// A removal "at once" lets the rest of the frame run, then the object (and its children) take
// no further step and every link to them reads empty.
TEST_F(EngineTest, RemovalAtOnceTakesEffectAtTheEndOfTheFrame) {
    g.load(json(R"({"objects": [
        {"name": "A", "behaviours": [{"type": "Probe"}]},
        {"name": "B", "behaviours": [{"type": "Probe", "fields": {"other": "C", "peer": "C"}}]},
        {"name": "C", "behaviours": [{"type": "Probe"}]},
        {"name": "D", "parent": "C", "behaviours": [{"type": "Probe"}]}]})"));
    frame();
    // The pointers are taken before the frame, while both objects can still be looked up by name.
    sf::SceneObject* a = &g.obj("A");
    sf::SceneObject* c = &g.obj("C");
    // B asks for the removals because it steps between A and C: one target has already stepped in
    // this frame and the other has its step still to come.
    hook() = [&](Probe& p, std::string_view step) {
        if (step != "frame" || p.object().name != "B") return;
        e().destroy(a);   // already stepped this frame
        e().destroy(c);   // not yet
        e().destroy(c);   // a second request is harmless
        // A delay of zero counts as at once, and repeats the request once more.
        e().destroy(c, 0.0f);
        trace().push_back(p.other ? "link live" : "link empty");
    };
    frame();
    hook() = nullptr;
    // C and its child D still take both their steps, and B's link to C still reads as live right
    // after the request.
    EXPECT_EQ(trace(), (Lines{"frame A", "frame B", "link live", "frame C", "frame D", "late A", "late B", "late C",
                              "late D"}));

    frame();
    EXPECT_EQ(trace(), (Lines{"frame B", "late B"}));
    EXPECT_EQ(e().objects().size(), 1u);
    EXPECT_EQ(e().find("C"), nullptr);
    EXPECT_EQ(e().find("D"), nullptr) << "children go with their parent";
    // The links empty themselves: B did nothing to clear them, and both the object link and the
    // behaviour link lose their target.
    EXPECT_TRUE(probe("B").other.empty());
    EXPECT_TRUE(probe("B").peer.empty());
    EXPECT_EQ(probe("B").other.object(), nullptr);
    e().destroy(nullptr);   // an empty link's object: nothing happens
    frame();
    EXPECT_EQ(trace(), (Lines{"frame B", "late B"}));
}

TEST_F(EngineTest, ObjectRemovedInTheFrameItWasMadeNeverSteps) {
    g.load(probes({"A"}));
    hook() = [&](Probe& p, std::string_view step) {
        // The frame count limits this to the first frame, so the second can show whether the copy
        // left anything behind.
        if (step == "frame" && p.object().name == "A" && e().frameCount() == 0)
            e().destroy(e().instantiate(&p.object(), {}));
    };
    frame();
    frame();
    hook() = nullptr;
    // This is the second frame's trace, where a surviving copy would have shown its start step.
    EXPECT_EQ(trace(), (Lines{"frame A", "late A"}));
    EXPECT_EQ(e().objects().size(), 1u);
}

}  // namespace
}  // namespace platform_test
