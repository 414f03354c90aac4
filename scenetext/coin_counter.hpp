#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class Act1LevManager;

// The red diamonds taken out of those in the level, on its own text label.
class TextCoinCounter : public sf::BehaviourOf<TextCoinCounter> {
public:
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<TextCoinCounter>& d);
    void start() override;
    void frame() override;

private:
    sf::TextLabel* mtext = nullptr;
};

}  // namespace stonefall
