#include "engine/boot/EngineSetup.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/nav/RegisterNavComponents.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    static bool done = false;
    if (done) return;
    done = true;
    (void)registry;
    // Each service adds its Register...Components(registry) call here as it lands.
    RegisterAnimComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
}

}  // namespace engine
