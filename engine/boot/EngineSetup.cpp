/*
 * Fills the component registry by handing it to the render, UI, animation, audio, navigation and
 * physics modules in turn, each adding its own types, so a further module needs a call here as
 * well.
 */
#include "engine/boot/EngineSetup.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/RegisterNavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // Registration is idempotent, so this may run for every world.
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
    RegisterAudioComponents(registry);
    RegisterNavComponents(registry);
    RegisterPhysicsComponents(registry);
}

}  // namespace engine
