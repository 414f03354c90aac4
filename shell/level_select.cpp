#include "shell/level_select.hpp"

#include <initializer_list>
#include <utility>

namespace stonefall {

namespace {

using ImageLink = sf::Link<sf::SceneObject>;

void show(const ImageLink& image, bool on) {
    if (sf::SceneObject* o = image.get()) o->setActive(on);
}

// A level button is locked through its interactable flag; a linked object that is no button
// has nothing to lock.
void setPressable(sf::Behaviour& b, const ImageLink& button, const char* field, bool on) {
    sf::SceneObject* o = button.get();
    if (!o) return;
    if (!o->button) {
        b.engine().warn("level select \"" + b.object().name + "\": " + field + " \"" + o->name +
                        "\" is not a button");
        return;
    }
    o->button->interactable = on;
}

// Scene data that leaves a link or a key empty is in error: say so once, when the menu loads,
// and let the display go on with what it has.
void checkScene(sf::Behaviour& b, std::initializer_list<std::pair<const char*, const ImageLink*>> links,
                std::initializer_list<std::pair<const char*, const std::string*>> keys) {
    for (const auto& [name, link] : links)
        if (!*link) b.engine().warn("level select \"" + b.object().name + "\": no " + name + " linked");
    for (const auto& [name, key] : keys)
        if (key->empty())
            b.engine().warn("level select \"" + b.object().name + "\": " + name + " is empty; no record is read");
}

template <class T>
void describeImages(sf::Describer<T>& d) {
    d.link("knz1", &StarRecordImages<T>::knz1)
        .link("knz2", &StarRecordImages<T>::knz2)
        .link("knz3", &StarRecordImages<T>::knz3)
        .field("urovenname", &StarRecordImages<T>::urovenname);
}

}  // namespace

// ---- the shared star image --------------------------------------------------------------------

template <class T>
void StarRecordImages<T>::hideImages() {
    show(knz1, false);
    show(knz2, false);
    show(knz3, false);
}

template <class T>
bool StarRecordImages<T>::showRecord() {
    show(knz1, true);
    show(knz2, false);
    show(knz3, false);
    switch (this->engine().prefs().getInt(urovenname)) {
        case 0:
            show(knz1, false);
            return true;
        case 1:
            break;
        case 2:
            show(knz1, false);
            show(knz2, true);
            break;
        case 3:
            show(knz1, false);
            show(knz3, true);
            break;
        default:   // a record no exit writes still counts as a completion
            break;
    }
    return false;
}

// ---- ButtonKnz --------------------------------------------------------------------------------

void ButtonKnz::describe(sf::Describer<ButtonKnz>& d) {
    describeImages(d);
    d.link("buton", &ButtonKnz::buton);
}

void ButtonKnz::create() {
    checkScene(*this, {{"knz1", &knz1}, {"knz2", &knz2}, {"knz3", &knz3}, {"buton", &buton}},
               {{"urovenname", &urovenname}});
    hideImages();
    if (!hasRecord(urovenname)) {
        setPressable(*this, buton, "buton", false);
        return;
    }
    // The button is only ever locked here: with a record it keeps the scene data's state.
    if (showRecord()) setPressable(*this, buton, "buton", false);
}

// ---- ButtonKnzFinal ---------------------------------------------------------------------------

void ButtonKnzFinal::describe(sf::Describer<ButtonKnzFinal>& d) { describeImages(d); }

void ButtonKnzFinal::create() {
    checkScene(*this, {{"knz1", &knz1}, {"knz2", &knz2}, {"knz3", &knz3}}, {{"urovenname", &urovenname}});
    hideImages();
    if (hasRecord(urovenname)) showRecord();
}

// ---- ButtonKnzNa4 -----------------------------------------------------------------------------

void ButtonKnzNa4::describe(sf::Describer<ButtonKnzNa4>& d) {
    describeImages(d);
    d.link("buton1", &ButtonKnzNa4::buton1)
        .link("buton2", &ButtonKnzNa4::buton2)
        .field("urovennamelast", &ButtonKnzNa4::urovennamelast);
}

void ButtonKnzNa4::create() {
    checkScene(*this, {{"knz1", &knz1}, {"knz2", &knz2}, {"knz3", &knz3}, {"buton1", &buton1}, {"buton2", &buton2}},
               {{"urovennamelast", &urovennamelast}, {"urovenname", &urovenname}});
    hideImages();
    if (!hasRecord(urovennamelast)) {
        setPressable(*this, buton1, "buton1", false);
        setPressable(*this, buton2, "buton2", false);
        return;
    }
    setPressable(*this, buton1, "buton1", true);
    setPressable(*this, buton2, "buton2", false);
    if (!hasRecord(urovenname)) return;
    // Unlike the single button, a record of 0 here still opens the second level.
    setPressable(*this, buton2, "buton2", true);
    showRecord();
}

// ---- ButtonZvevdaScript -----------------------------------------------------------------------

void ButtonZvevdaScript::describe(sf::Describer<ButtonZvevdaScript>& d) {
    d.link("zv1", &ButtonZvevdaScript::zv1)
        .link("zv2", &ButtonZvevdaScript::zv2)
        .link("zv3", &ButtonZvevdaScript::zv3)
        .field("urovenname", &ButtonZvevdaScript::urovenname);
}

void ButtonZvevdaScript::start() {
    checkScene(*this, {{"zv1", &zv1}, {"zv2", &zv2}, {"zv3", &zv3}}, {{"urovenname", &urovenname}});
    show(zv1, false);
    show(zv2, false);
    show(zv3, false);
    if (!engine().prefs().hasKey(urovenname)) return;
    show(zv1, true);
    const int v = engine().prefs().getInt(urovenname);
    if (v == 3) {
        show(zv2, true);
        show(zv3, true);
    } else if (v == 2) {
        show(zv2, true);
    }
}

}  // namespace stonefall
