/*
 * Fills a registry by calling each part's own register function; check, run and play all go
 * through here, so a new part must be added to this list.
 */
#include "app/register_all.hpp"

#include "app/sample.hpp"
#include "builtinmap/register.hpp"
#include "checkpoint/register.hpp"
#include "scenetext/register.hpp"
#include "shell/register.hpp"

namespace stonefall {

void registerAll(sf::Registry& registry) {
    registerSample(registry);
    registerShell(registry);
    registerCheckpoint(registry);
    registerBuiltinmap(registry);
    registerScenetext(registry);
}

}  // namespace stonefall
