/*
 * Gathers the game's component registration into one call, which passes the same registry to each
 * feature area's own function in turn. Which types an area has is decided in that area, so a new
 * type in an existing area needs no change here, while a new area needs an include and a call.
 */
#include "game/GameSetup.h"

#include "game/enemies/EnemiesRegistration.h"
#include "game/hazards/HazardsRegistration.h"
#include "game/host/HostRegistration.h"
#include "game/hud/HudRegistration.h"
#include "game/input/InputRegistration.h"
#include "game/interaction/InteractionRegistration.h"
#include "game/level/LevelRegistration.h"
#include "game/player/PlayerRegistration.h"
#include "game/props/PropsRegistration.h"
#include "game/quests/QuestsRegistration.h"
#include "game/services/ServicesRegistration.h"
#include "game/tutorial/TutorialRegistration.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Registration is idempotent, so this may run for every world.
    RegisterHostComponents(registry);
    RegisterInputComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterHudComponents(registry);
    RegisterEnemiesComponents(registry);
    RegisterInteractionComponents(registry);
    RegisterQuestsComponents(registry);
    RegisterLevelComponents(registry);
    RegisterHazardsComponents(registry);
    RegisterTutorialComponents(registry);
    RegisterServicesComponents(registry);
    RegisterPropsComponents(registry);
}
