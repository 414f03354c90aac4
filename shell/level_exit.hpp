#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class plrScrpt;

// The exit of a checkpoint level. At the level's start it sets up the advertising service and
// asks for a bottom banner and a full-screen advertisement; when the player comes to rest in its
// cell it stops the player, shows the exit screen with the stars earned, keeps the best star
// record of the level in the progress store and shows the advertisement if it has loaded.
class ExitScript : public sf::BehaviourOf<ExitScript> {
public:
    sf::Link<plrScrpt> brd;
    sf::Link<sf::SceneObject> ExitBlackScreen;
    sf::Link<sf::SceneObject> zv1;   // the exit was reached
    sf::Link<sf::SceneObject> zv2;   // no restore from the save point
    sf::Link<sf::SceneObject> zv3;   // every diamond collected

    static void describe(sf::Describer<ExitScript>& d);
    void start() override;
    void frame() override;

private:
    void starRule(plrScrpt& hub);
    void RequestBanner();
    void RequestInterstitial();
    static sf::AdRequest CreateAdRequest();
    void show(const sf::Link<sf::SceneObject>& panel, bool on);

    sf::Vec3 pos;
    bool fm = false;
    int k = 0;
    int bannerView = 0;
    int interstitial = 0;
};

}  // namespace stonefall
