#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// A cover of a scene-text level: grass, ice, edge grass or a web filling its cell with soil,
// which the player may walk into. When he does, the cover plays its destroy clip and is gone
// half a second later, leaving his code in the cell. All but the grass also break up when a
// blast marks their cell; they empty the cell first.
template <class T>
class CoverScript : public sf::BehaviourOf<T> {
public:
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<T>& d);
    void start() override;
    void frame() override;

    int cellX() const { return x; }
    int cellY() const { return y; }
    // True until the cover has begun to vanish.
    bool present() const { return ff; }

protected:
    void vanish();

    sf::Vec3 pos;
    sf::Animator* animator = nullptr;
    int x = 0, y = 0;
    bool ff = true;

};

// Grass: goes like the other covers, also on a blast mark, which would otherwise wall its
// cell off for good.
class GrasScript : public CoverScript<GrasScript> {
public:
    static constexpr const char* kTypeName = "GrasScript";
    static constexpr const char* kDestroyState = "grassdestroy";
    static constexpr bool kBreaksOnBlast = true;
    // Scene data sets it; the grass never reads it.
    sf::Link<Sw> sw;
};

class IceScript : public CoverScript<IceScript> {
public:
    static constexpr const char* kTypeName = "IceScript";
    static constexpr const char* kDestroyState = "icedestroy";
    static constexpr bool kBreaksOnBlast = true;
};

class Trop3egdlaz : public CoverScript<Trop3egdlaz> {
public:
    static constexpr const char* kTypeName = "Trop3egdlaz";
    static constexpr const char* kDestroyState = "egdgrasdest";
    static constexpr bool kBreaksOnBlast = true;
};

class WebDestScript : public CoverScript<WebDestScript> {
public:
    static constexpr const char* kTypeName = "WebDestScript";
    static constexpr const char* kDestroyState = "webdestroy";
    static constexpr bool kBreaksOnBlast = true;
};

extern template class CoverScript<GrasScript>;
extern template class CoverScript<IceScript>;
extern template class CoverScript<Trop3egdlaz>;
extern template class CoverScript<WebDestScript>;

}  // namespace stonefall
