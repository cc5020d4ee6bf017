#include "game/GameSetup.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterHostComponents(engine::ComponentRegistry& r);

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterHostComponents(registry);
}
