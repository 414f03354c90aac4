#pragma once
#include <string>

#include "platform/engine.hpp"

namespace stonefall {

// What the level menus share: one star image out of three, chosen by a level's star record.
// Each menu reads the progress store once, when it loads; records written or deleted while the
// menu is shown appear only after it is loaded again.
template <class T>
class StarRecordImages : public sf::BehaviourOf<T> {
public:
    sf::Link<sf::SceneObject> knz1;   // the one-star image
    sf::Link<sf::SceneObject> knz2;   // the two-star image
    sf::Link<sf::SceneObject> knz3;   // the three-star image
    std::string urovenname;           // the level's scene name: the key of its record

protected:
    void hideImages();
    // Shows the image for the record under `urovenname`, which exists; tells whether that
    // record is 0, a value no completion writes and which shows no star.
    bool showRecord();
    bool hasRecord(const std::string& key) const { return this->engine().prefs().hasKey(key); }
};

// A level button with the star image of its record. Without a record (or with a record of 0)
// the button cannot be pressed; with one it keeps the state the scene data gave it.
class ButtonKnz : public StarRecordImages<ButtonKnz> {
public:
    sf::Link<sf::SceneObject> buton;

    static void describe(sf::Describer<ButtonKnz>& d);
    void create() override;
};

// The star image of a record, with no button to lock.
class ButtonKnzFinal : public StarRecordImages<ButtonKnzFinal> {
public:
    static void describe(sf::Describer<ButtonKnzFinal>& d);
    void create() override;
};

// Two level buttons: the record under `urovennamelast` unlocks the first, the record under
// `urovenname` unlocks the second and gives the stars shown.
class ButtonKnzNa4 : public StarRecordImages<ButtonKnzNa4> {
public:
    sf::Link<sf::SceneObject> buton1;
    sf::Link<sf::SceneObject> buton2;
    std::string urovennamelast;

    static void describe(sf::Describer<ButtonKnzNa4>& d);
    void create() override;
};

// Three star images side by side: as many shown as the record has stars (one for a record
// outside 1 to 3).
class ButtonZvevdaScript : public sf::BehaviourOf<ButtonZvevdaScript> {
public:
    sf::Link<sf::SceneObject> zv1;
    sf::Link<sf::SceneObject> zv2;
    sf::Link<sf::SceneObject> zv3;
    std::string urovenname;

    static void describe(sf::Describer<ButtonZvevdaScript>& d);
    void start() override;
};

}  // namespace stonefall
