#pragma once
#include <string>

#include "platform/engine.hpp"

namespace sf {

// Reports of a running scene, for the runner and for reproducing a bug report.
Json dumpObjects(const Engine& engine);
Json dumpEvents(const Engine& engine);
std::string formatObjects(const Json& objects);
std::string formatEvents(const Json& events);

}  // namespace sf
