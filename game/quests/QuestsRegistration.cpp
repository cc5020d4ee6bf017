/*
 * Adds the quest component types to the registry it is given, one call per type, and keeps no
 * state of its own. The type is a template argument, so a new component needs both its include and
 * its own line here.
 */
#include "game/quests/QuestsRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/quests/CompositeQuestObject.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/PlaceUiElementAtWorldPosition.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestGeneralInteractionBlocker.h"
#include "game/quests/QuestHint.h"
#include "game/quests/QuestLongInteractionObject.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestPickUpObject.h"
#include "game/quests/QuestStepTrigger.h"

void RegisterQuestsComponents(engine::ComponentRegistry& registry) {
    registry.Register<QuestObject>();
    registry.Register<QuestAggregator>();
    registry.Register<QuestPickUpObject>();
    registry.Register<QuestLongInteractionObject>();
    registry.Register<QuestStepTrigger>();
    registry.Register<QuestGeneralInteractionBlocker>();
    // Written out in full because this class sits in nested scopes; LevelController and
    // QuestObject are scope names here, not the global classes.
    registry.Register<Assets::Scripts::LevelController::QuestObject::CompositeQuestObject>();
    registry.Register<LevelGoal>();
    registry.Register<MainDoorObject>();
    registry.Register<QuestHint>();
    registry.Register<PlaceUiElementAtWorldPosition>();
}
