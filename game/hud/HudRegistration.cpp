#include "game/hud/HudRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/hud/SoundManager.h"

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>();
}
