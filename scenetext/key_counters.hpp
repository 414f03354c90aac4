#pragma once
#include <string>

#include "platform/engine.hpp"

namespace stonefall {

class Act1LevManager;

// A head-up display label showing how many keys of one kind the player holds.
template <class T>
class KeyCounterLabel : public sf::BehaviourOf<T> {
public:
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<T>& d);
    void start() override;
    void frame() override;

private:
    sf::TextLabel* mtext = nullptr;
};

// The gold keys held.
class GoldCounter : public KeyCounterLabel<GoldCounter> {
public:
    static constexpr const char* kTypeName = "GoldCounter";
    static int held(const Act1LevManager& hub);
};

// The silver keys held.
class SerebrCounter : public KeyCounterLabel<SerebrCounter> {
public:
    static constexpr const char* kTypeName = "SerebrCounter";
    static int held(const Act1LevManager& hub);
};

extern template class KeyCounterLabel<GoldCounter>;
extern template class KeyCounterLabel<SerebrCounter>;

}  // namespace stonefall
