#pragma once
// How the quest test worlds make objects and quest steps: one definition for all of them.

#include <string>

#include "engine/core/World.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestObjectType.h"

namespace test {

inline engine::GameObject* MakeObject(engine::World& world, const std::string& name,
                                      engine::GameObject* parent = nullptr) {
    return world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
}

/// A step of `type` with a goal-line term, under `parent`.
template <class T = QuestObject>
T* MakeQuest(engine::World& world, const std::string& name, engine::GameObject* parent = nullptr,
             QuestObjectType type = QuestObjectType::Sequence) {
    auto* quest = MakeObject(world, name, parent)->AddComponent<T>();
    quest->Type = type;
    quest->Description = "#goal_1_1";
    return quest;
}

}  // namespace test
