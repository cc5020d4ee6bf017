/*
 * Adds the prop component types to the registry passed in. Each concrete type is listed by itself,
 * so a new prop needs both its include and its own line here.
 */
#include "game/props/PropsRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/props/BathInteraction.h"
#include "game/props/ChestOpen.h"
#include "game/props/CupboardPullOut.h"
#include "game/props/GeneralQuestAnimation.h"
#include "game/props/GeneratorSoundInteraction.h"
#include "game/props/PaintMovementInteraction.h"
#include "game/props/ReparentOnStart.h"
#include "game/props/Rotate.h"
#include "game/props/SafeOpenInteraction.h"
#include "game/props/WardrobeOpen.h"

void RegisterPropsComponents(engine::ComponentRegistry& registry) {
    registry.Register<WardrobeOpen>();
    registry.Register<ChestOpen>();
    registry.Register<CupboardPullOut>();
    registry.Register<PaintMovementInteraction>();
    registry.Register<GeneralQuestAnimation>();
    // Listed beside its base GeneralQuestAnimation because it is a type of its own, with its own
    // TypeName and a Paint field that the base does not describe.
    registry.Register<SafeOpenInteraction>();
    registry.Register<BathInteraction>();
    registry.Register<GeneratorSoundInteraction>();
    registry.Register<Rotate>();
    registry.Register<ReparentOnStart>();
}
