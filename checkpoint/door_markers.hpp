#pragma once
#include "platform/engine.hpp"

namespace stonefall {

// Components with no fields and no steps: scene data names them on door objects and on the
// hub, and no rule reads them.
template <class T>
class NoRules : public sf::BehaviourOf<T> {
public:
    static void describe(sf::Describer<T>&) {}
};

class Dver1 final : public NoRules<Dver1> {};
class Dver2 final : public NoRules<Dver2> {};
class PlrScrptDefEveryone final : public NoRules<PlrScrptDefEveryone> {};

}  // namespace stonefall
