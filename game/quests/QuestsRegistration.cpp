#include "game/quests/QuestsRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/PlaceUiElementAtWorldPosition.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestHint.h"
#include "game/quests/QuestObject.h"

void RegisterQuestsComponents(engine::ComponentRegistry& registry) {
    registry.Register<QuestObject>();
    registry.Register<QuestAggregator>();
    registry.Register<LevelGoal>();
    registry.Register<MainDoorObject>();
    registry.Register<QuestHint>();
    registry.Register<PlaceUiElementAtWorldPosition>();
}
