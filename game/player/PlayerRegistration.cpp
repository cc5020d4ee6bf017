/*
 * Adds the player's component types to the registry passed in; a new type in this folder needs its
 * own line here.
 */
#include "game/player/PlayerRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/player/Character.h"
#include "game/player/Footsteps.h"
#include "game/player/PlayerProfile.h"
#include "game/player/RoomDetector.h"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<Character>();
    registry.Register<Footsteps>();
    registry.Register<RoomDetector>();
    registry.Register<PlayerProfile>();
}
