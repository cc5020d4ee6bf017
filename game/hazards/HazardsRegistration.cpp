/*
 * Hands component types to the engine's registry, one Register call for each. The list is kept by
 * hand: a new component type has to be included and added to the function, since nothing here
 * finds types by itself.
 */
#include "game/hazards/HazardsRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/hazards/BeetleParticles.h"
#include "game/hazards/Granny.h"
#include "game/hazards/LightFlickerEffect.h"
#include "game/hazards/PigHead.h"
#include "game/hazards/ScaryShadow.h"
#include "game/hazards/Screamer.h"
#include "game/hazards/ScreamerCollider.h"
#include "game/hazards/ScreamerController.h"
#include "game/hazards/ScreamerGirl.h"
#include "game/hazards/SpiderWeb.h"
#include "game/hazards/SpiderWebSpawner.h"
#include "game/hazards/Thunder.h"
#include "game/hazards/Trap.h"
#include "game/hazards/TrapCollider.h"
#include "game/hazards/TrapController.h"

void RegisterHazardsComponents(engine::ComponentRegistry& registry) {
    registry.Register<BeetleParticles>();
    registry.Register<SpiderWeb>();
    registry.Register<SpiderWebSpawner>();
    registry.Register<Screamer>();
    // ScreamerGirl has its own entry beside its base Screamer, because its TypeName and Describe
    // hide the base's.
    registry.Register<ScreamerGirl>();
    registry.Register<ScreamerCollider>();
    registry.Register<ScreamerController>();
    registry.Register<ScaryShadow>();
    registry.Register<Granny>();
    registry.Register<Thunder>();
    registry.Register<LightFlickerEffect>();
    registry.Register<PigHead>();
    registry.Register<Trap>();
    registry.Register<TrapCollider>();
    registry.Register<TrapController>();
}
