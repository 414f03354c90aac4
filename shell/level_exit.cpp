#include "shell/level_exit.hpp"

#include "checkpoint/hub.hpp"
#include "shell/pause_menu.hpp"

namespace stonefall {

namespace {

// The smart banner spans the width of the screen; the game puts it at the bottom.
constexpr const char* kBannerSize = "smart";
constexpr const char* kBannerPosition = "bottom";

}  // namespace

void ExitScript::describe(sf::Describer<ExitScript>& d) {
    d.link("brd", &ExitScript::brd).link("ExitBlackScreen", &ExitScript::ExitBlackScreen);
    d.link("zv1", &ExitScript::zv1).link("zv2", &ExitScript::zv2).link("zv3", &ExitScript::zv3);
    d.state("pos", &ExitScript::pos).state("fm", &ExitScript::fm).state("k", &ExitScript::k);
    d.state("bannerView", &ExitScript::bannerView).state("interstitial", &ExitScript::interstitial);
}

void ExitScript::start() {
    pos = object().position();
    const struct {
        const sf::Link<sf::SceneObject>& panel;
        const char* name;
    } panels[] = {{ExitBlackScreen, "ExitBlackScreen"}, {zv1, "zv1"}, {zv2, "zv2"}, {zv3, "zv3"}};
    for (const auto& p : panels)
        if (!p.panel) engine().warn("exit \"" + object().name + "\": no " + p.name + " linked; it is never shown");
    show(zv1, false);

    sf::Ads& ads = engine().ads();
    ads.setPauseOnBackground(true);
    ads.initialize(engine().adSettings().appId);
    RequestBanner();
    RequestInterstitial();
}

void ExitScript::RequestBanner() {
    sf::Ads& ads = engine().ads();
    // The banner of an earlier level is still on screen: one banner at a time.
    if (int previous = ads.currentBanner()) ads.destroyBanner(previous);
    bannerView = ads.createBanner(engine().adSettings().bannerUnitId, kBannerSize, kBannerPosition);
    ads.loadBanner(bannerView, CreateAdRequest());
}

void ExitScript::RequestInterstitial() {
    sf::Ads& ads = engine().ads();
    if (int previous = ads.currentInterstitial()) ads.destroyInterstitial(previous);
    interstitial = ads.createInterstitial(engine().adSettings().interstitialUnitId);
    ads.loadInterstitial(interstitial, CreateAdRequest());
}

sf::AdRequest ExitScript::CreateAdRequest() {
    sf::AdRequest request;
    request.childDirected = false;
    return request;
}

void ExitScript::show(const sf::Link<sf::SceneObject>& panel, bool on) {
    if (sf::SceneObject* o = panel.get()) o->setActive(on);
}

void ExitScript::frame() {
    if (fm) return;
    plrScrpt* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked as brd; it never fires");
        return;
    }
    // A player still gliding into the cell has not arrived yet.
    if (hub->cellAt(int(pos.x), int(pos.y)) != PlrCell::Player || !hub->atRest()) return;
    starRule(*hub);
}

void ExitScript::starRule(plrScrpt& hub) {
    hub.holdInput(plrScrpt::InputHold::Exit);
    fm = true;
    show(ExitBlackScreen, true);
    show(zv1, false);
    show(zv2, false);
    show(zv3, false);

    sf::Prefs& prefs = engine().prefs();
    const std::string& level = engine().activeSceneName();
    // A first completion is recorded once, with its stars: a record of one written first and
    // the stars after it would leave the one star alone if the game stopped between the two.
    const bool firstCompletion = !prefs.hasKey(level);
    if (!firstCompletion) k = prefs.getInt(level);
    engine().log().line("zv1");

    // Hand-placed coloured diamonds add to the collected count without being part of the
    // level's total: they cannot stand in for a purple diamond left on the board.
    const bool all = plrScrpt::fiolCoinAmount - plrScrpt::colouredTaken >= plrScrpt::vsegoFiolCoint;
    const bool restored = CheckpointSnapshot::checkpoint != 0;
    int stars = 0;
    if (all && !restored) {
        engine().log().line("zv123");
        show(zv1, true);
        show(zv2, true);
        show(zv3, true);
        stars = 3;
    } else if (!all && restored) {
        engine().log().line("zv13");
        show(zv1, true);
        stars = 1;
    } else if (all && restored) {
        engine().log().line("zv12");
        show(zv1, true);
        show(zv3, true);
        stars = 2;
    } else {
        engine().log().line("zv12");
        show(zv1, true);
        show(zv2, true);
        stars = 2;
    }
    // A record is never lowered: a weaker run leaves the best one standing. One star is
    // written over a record of one as well, which changes nothing.
    if (firstCompletion || k < (stars == 3 ? 3 : 2)) prefs.setInt(level, stars);

    sf::Ads& ads = engine().ads();
    if (ads.isInterstitialLoaded(interstitial)) ads.showInterstitial(interstitial);
}

}  // namespace stonefall
