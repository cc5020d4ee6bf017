/*
 * Forwards a template request to the Assets of a world: the one passed in or, without one, the
 * world running the frame.
 */
#include "engine/serial/Resources.h"

#include "engine/core/World.h"
#include "engine/serial/Assets.h"

namespace engine {

std::shared_ptr<const Template> Resources::Load(std::string_view resourcePath) {
    return Load(World::Current(), resourcePath);
}

std::shared_ptr<const Template> Resources::Load(World& world, std::string_view resourcePath) {
    return world.Get<Assets>().LoadTemplate(resourcePath);
}

}  // namespace engine
