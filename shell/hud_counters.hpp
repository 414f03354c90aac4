#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine.hpp"

namespace stonefall {

class plrScrpt;

// A head-up counter of a checkpoint level: its own object's text label, rewritten every frame
// from the value it mirrors. The kinds differ only in the text they write; a kind that cannot
// tell its value leaves the label as it is.
template <class T>
class HeadUpCounter : public sf::BehaviourOf<T> {
public:
    sf::Link<plrScrpt> brd;   // the hub; only the life counter reads it

    static void describe(sf::Describer<T>& d);
    void start() override;
    void frame() override;

protected:
    // Names the counter in warnings.

private:
    sf::TextLabel* mtext = nullptr;
};

// Restores from the save point since the last retry or world-menu exit.
class CheckpointCounter final : public HeadUpCounter<CheckpointCounter> {
public:
    std::optional<std::string> counterText();
};

// Keys held.
class KeyCounter final : public HeadUpCounter<KeyCounter> {
public:
    std::optional<std::string> counterText();
};

// Lives left, over a fixed "/3".
class LifeCounter final : public HeadUpCounter<LifeCounter> {
public:
    std::optional<std::string> counterText();
};

// The level's own diamonds collected (coloured ones apart), over the diamonds the level text
// placed.
class FiolDiamCounter final : public HeadUpCounter<FiolDiamCounter> {
public:
    std::optional<std::string> counterText();
};

extern template class HeadUpCounter<CheckpointCounter>;
extern template class HeadUpCounter<KeyCounter>;
extern template class HeadUpCounter<LifeCounter>;
extern template class HeadUpCounter<FiolDiamCounter>;

// Makes its own sprite flicker as the player does while blinking: hidden on one frame in ten.
class MigScript final : public sf::BehaviourOf<MigScript> {
public:
    static void describe(sf::Describer<MigScript>& d);
    void start() override;
    void frame() override;

private:
    std::uint8_t b = 0;
    sf::Color tmp;
};

}  // namespace stonefall
