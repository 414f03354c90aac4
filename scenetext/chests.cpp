/*
 * Runs a chest through three one-way steps, each guarded by a flag that starts true and is cleared
 * once. `ff` falls when the player's code is in the cell and open starts the opening; `fsf` falls
 * when the chest's animator reaches "New State 1" and reward adds to the hub and starts the star;
 * `fsd` falls when the star's animator reaches "ZavStar" and finish brings the player back. The
 * hub holds the board and the counters, and the animators' states set the pace.
 */
#include "scenetext/chests.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/stand_in.hpp"
#include "scenetext/triggers.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

template <class D>
void ChestCore<D>::describeChest(sf::Describer<D>& d) {
    d.state("pos", &ChestCore::pos).state("posob", &ChestCore::posob).field("stonealmove", &ChestCore::stonealmove);
    if constexpr (D::kHasSound) d.field("aud", &D::aud);
    d.state("ka", &ChestCore::ka).state("xa", &ChestCore::xa).state("nap", &ChestCore::nap).state("ff", &ChestCore::ff);
    if constexpr (D::kCounted) d.link("nvChObj", &D::nvChObj);
    d.link("RedDiam", &ChestCore::RedDiam).link("FiolDiam", &ChestCore::FiolDiam);
    d.link("SerebKey", &ChestCore::SerebKey).link("GoldKey", &ChestCore::GoldKey);
    d.link("AnimStar", &ChestCore::AnimStar).state("fsf", &ChestCore::fsf).state("fsd", &ChestCore::fsd);
    d.link("sw", &ChestCore::sw).state("fk", &ChestCore::fk).field("spr", &ChestCore::spr);
    d.field("tip", &ChestCore::tip).link("brd", &ChestCore::brd);
}

void ChestScript::describe(sf::Describer<ChestScript>& d) { describeChest(d); }
void ChestIFScript::describe(sf::Describer<ChestIFScript>& d) { describeChest(d); }


template <class D>
void ChestCore<D>::start() {
    sf::SceneObject& self = this->object();
    pos = self.position();
    for (const auto* l : {&RedDiam, &FiolDiam, &SerebKey, &GoldKey}) showSprite(l->get(), false);
    anim = animatorOf(&self);
    animatorstar = animatorOf(AnimStar.get());
    if constexpr (D::kHasSound) maudio = self.sound ? &*self.sound : nullptr;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the chest is on no board and never opens");
        return;
    }
    hub->array2D.set(cellX(), cellY(), ActCell::Chest);
    // Only the two diamond tips raise a level total; a key chest, or one with another `tip`, adds
    // to neither.
    if (tip == 0) ++hub->vsegoCoint;
    if (tip == 1) ++hub->vsegoFiolCoint;
}

// A chest without a count passes at once. A counted one asks its trigger only after the other
// opening conditions hold, so a missing trigger is reported when the player is already in the
// cell.
template <class D>
bool ChestCore<D>::countReached() {
    if constexpr (D::kCounted) {
        NevidChestObj* t = static_cast<D*>(this)->nvChObj.get();
        if (!t) {
            this->warnOnce("trigger", "no trigger linked; the chest never opens");
            return false;
        }
        return t->reached();
    }
    return true;
}

template <class D>
sf::SceneObject* ChestCore<D>::picture() const {
    switch (tip) {
    case 0: return RedDiam.get();
    case 1: return FiolDiam.get();
    case 2: return SerebKey.get();
    case 3: return GoldKey.get();
    default: return nullptr;
    }
}

template <class D>
void ChestCore<D>::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the chest is on no board and never opens");
        return;
    }
    // The star may have been removed since the start; never read a stale animator.
    animatorstar = animatorOf(AnimStar.get());
    if (ff && hub->array2D.get(cellX(), cellY()) == ActCell::Player && hub->fg && hub->fgf && hub->fgm &&
        countReached())
        open(*hub);
    if (fsf && !ff && anim && anim->isName("New State 1")) reward(*hub);
    if (fsd && !fsf && animatorstar && animatorstar->isName("ZavStar")) finish(*hub);
}

template <class D>
void ChestCore<D>::open(Act1LevManager& hub) {
    // Without either animation the chest could never finish and would keep the player hidden
    // and still for good: it stays shut instead.
    if (!anim || !animatorstar) {
        this->warnOnce("animators", anim ? "no star effect with an animator linked; the chest stays shut"
                                   : "no animator; the chest stays shut");
        return;
    }
    // Cleared before anything plays, so the player's code, if still in the cell next frame, cannot
    // open it again.
    ff = false;
    hidePlayerFor(hub);
    if constexpr (D::kHasSound) {
        const std::string& clip = static_cast<D*>(this)->aud;
        if (!maudio || clip.empty())
            this->warnOnce("sound",
                           maudio ? "no opening sound set; it opens silently" : "no sound source; it opens silently");
        else
            maudio->playOneShot(clip);
    }
    anim->play("New State");
}

template <class D>
void ChestCore<D>::reward(Act1LevManager& hub) {
    fsf = false;
    switch (tip) {
    case 0: ++hub.coinAmount; break;
    case 1: ++hub.fiolCoinAmount; break;
    case 2: ++hub.serebrKey; break;
    case 3: ++hub.goldKey; break;
    default: break;
    }
    // The counter is already raised here, so a missing picture costs only the view. A `tip` of 7,
    // say, has no picture, gives nothing and warns of nothing, yet the star is still started.
    sf::SceneObject* p = picture();
    if (p) {
        showSprite(p, true);
        shown_ = p;
    } else if (tip >= 0 && tip <= 3) {
        this->warnOnce("picture", "no picture linked for its reward; the reward is given unseen");
    }
    animatorstar->play("StarBoom");
}

template <class D>
void ChestCore<D>::finish(Act1LevManager& hub) {
    fsd = false;
    showSprite(shown_.get(), false);
    showPlayerAgain(hub);
    sf::SceneObject& self = this->object();
    // An empty `spr` leaves the chest's look as it is; otherwise a sprite is created if the object
    // has none.
    if (!spr.empty()) {
        if (!self.sprite) self.sprite.emplace();
        self.sprite->sprite = spr;
        self.sprite->enabled = true;
    }
    // Its state is read only until the reward is given, so the animator can be switched off now.
    if (anim) anim->enabled = false;
}

// The member bodies live in this source, so a further chest type needs its own line here.
template class ChestCore<ChestScript>;
template class ChestCore<ChestIFScript>;

}  // namespace stonefall
