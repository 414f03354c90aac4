#include "scenetext/triggers.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

namespace {

void playOnce(sf::Behaviour& b, sf::SoundSource* source, const std::string& clip) {
    if (source && !clip.empty())
        source->playOneShot(clip);
    else
        b.warnOnce("sound", source ? "no sound set; it stays silent" : "no sound source; it stays silent");
}

void showPanel(const sf::Link<sf::SceneObject>& panel, bool on, sf::Behaviour& b) {
    if (sf::SceneObject* p = panel.get())
        p->setActive(on);
    else
        b.warnOnce("panel", "no panel linked");
}

bool playerIn(const Act1LevManager& hub, sf::Vec3 pos) {
    return hub.array2D.get(int(pos.x), int(pos.y)) == ActCell::Player;
}

}  // namespace

void NevidObj::describe(sf::Describer<NevidObj>& d) {
    d.link("dver1", &NevidObj::dver1).link("dver2", &NevidObj::dver2).link("defUI", &NevidObj::defUI);
    d.state("pos", &NevidObj::pos).state("posdver1", &NevidObj::posdver1).state("posdver2", &NevidObj::posdver2);
    d.field("k", &NevidObj::k).field("fd", &NevidObj::fd).field("fs", &NevidObj::fs);
    d.field("aud", &NevidObj::aud).link("brd", &NevidObj::brd);
}

void NevidObj::start() {
    sf::SceneObject& self = object();
    pos = self.position();
    if (sf::SceneObject* d = dver1.get()) posdver1 = d->position();
    if (sf::SceneObject* d = dver2.get()) posdver2 = d->position();
    maudio = self.sound ? &*self.sound : nullptr;
    if (!dver1 || !dver2) warnOnce("door", "a door is not linked; only the linked one moves");
}

void NevidObj::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; the trap never closes");
        return;
    }
    auto& board = hub->array2D;
    const sf::Link<sf::SceneObject>* doors[2] = {&dver1, &dver2};
    sf::Vec3* targets[2] = {&posdver1, &posdver2};

    // The doors are let go as soon as the player starts his step in.
    if (fd && playerIn(*hub, pos)) {
        for (int i = 0; i < 2; ++i) dropping_[i] = bool(*doors[i]);
        showPanel(defUI, true, *this);
        fd = false;
    }
    // A door drops only into a free cell: over a box or a stone it waits until the cell is
    // clear, so nothing under it turns into a ghost the player could walk through.
    for (int i = 0; i < 2; ++i) {
        if (!dropping_[i]) continue;
        sf::Vec3& t = *targets[i];
        if (board.get(int(t.x), int(t.y) - 1) != ActCell::Empty) continue;
        board.set(int(t.x), int(t.y) - 1, ActCell::Door);
        t.y -= 1;
        dropping_[i] = false;
        dropped_[i] = true;
    }
    // Only a closed trap opens; two deaths in one frame still count as enough.
    if (!fd && fs && k >= kDeathsToOpen) {
        fs = false;
        for (int i = 0; i < 2; ++i) {
            // A door still waiting to drop stays where it is.
            dropping_[i] = false;
            if (!dropped_[i]) continue;
            sf::Vec3& t = *targets[i];
            if (board.get(int(t.x), int(t.y)) == ActCell::Door) board.set(int(t.x), int(t.y), ActCell::Empty);
            t.y += 1;
        }
        playOnce(*this, maudio, aud);
        showPanel(defUI, false, *this);
    }
    const float step = engine().deltaTime() * hub->speed;
    for (int i = 0; i < 2; ++i)
        if (sf::SceneObject* d = doors[i]->get()) d->setPosition(sf::moveTowards(d->position(), *targets[i], step));
}

void NevidChestObj::describe(sf::Describer<NevidChestObj>& d) {
    d.link("defUI", &NevidChestObj::defUI).state("pos", &NevidChestObj::pos);
    d.state("posdver1", &NevidChestObj::posdver1).state("posdver2", &NevidChestObj::posdver2);
    d.field("k", &NevidChestObj::k).field("n", &NevidChestObj::n).field("fd", &NevidChestObj::fd);
    d.field("fs", &NevidChestObj::fs).field("aud", &NevidChestObj::aud).link("brd", &NevidChestObj::brd);
}

void NevidChestObj::start() {
    pos = object().position();
    maudio = object().sound ? &*object().sound : nullptr;
}

void NevidChestObj::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub)
        warnOnce("hub", "no hub linked; its panel never shows");
    // Once the count is reached the panel has nothing left to ask for.
    else if (fd && fs && playerIn(*hub, pos)) {
        showPanel(defUI, true, *this);
        fd = false;
    }
    if (fs && reached()) {
        fs = false;
        playOnce(*this, maudio, aud);
        showPanel(defUI, false, *this);
    }
}

}  // namespace stonefall
