#pragma once
#include <string>

#include "builtinmap/animated_walker.hpp"
#include "platform/engine.hpp"

namespace stonefall {

class SWScript;

// A gate cell of a built-in-map level driven by a scene-text lever: it keeps its state while
// the lever is idle and, on every frame of a pull, opens (air) or shuts according to the lever's
// `fff`, showing its moving picture for half a second from the start of each pull. It starts
// open. A gate with no lever counts as one whose lever is never pulled.
class SWDaugter2 final : public sf::BehaviourOf<SWDaugter2> {
public:
    sf::Link<Level14Manager> brd;
    sf::Link<SWScript> SWitch;
    std::string swup;     // the closed gate
    std::string swser;    // the gate while it moves
    std::string swdown;   // the open gate, shown from the start
    bool swdf = true;     // kept for the scene data; the gate does not use it
    sf::Vec3 pos;

    static void describe(sf::Describer<SWDaugter2>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    sf::Routine tst(std::string sws);
    void show(const std::string& picture);

    bool pulling_ = false;   // the lever was being pulled last frame
};

}  // namespace stonefall
