/*
 * Draws random points from the caller's list and places a copy of one quest template at each. The
 * list is held by reference, so a point taken here is also gone for the caller, and the list must
 * outlive the spawner.
 */
#include "game/quests/QuestObjectSpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/serial/Fields.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"

QuestObjectSpawner::QuestObjectSpawner(QuestObjectType objectType,
                                       std::vector<engine::Ref<engine::Transform>>& remainingPoints,
                                       engine::Transform* parent)
    : ObjectType(objectType), _remainingPoints(remainingPoints), _parent(parent) {}

std::vector<QuestObject*> QuestObjectSpawner::GenerateQuestObjects(int questNumber) {
    std::vector<QuestObject*> result;
    for (int i = 0; i < questNumber; ++i) {
        engine::Transform* point = PickRandomTrinsform();
        if (!point) {
            break;
        }
        // A failed copy still uses up its point and its turn: asked for 3 with 5 live points and
        // one failure, the result holds 2 objects and 2 points remain.
        if (QuestObject* quest = Create(*point)) {
            result.push_back(quest);
        }
    }
    return result;
}

engine::Transform* QuestObjectSpawner::PickRandomTrinsform() {
    // Destroyed points are dropped on the way.
    while (!_remainingPoints.empty()) {
        // The index goes straight into the list, so the upper bound has to be exclusive: 4 points
        // left must give 0 to 3.
        const int index = engine::Random::Range(0, static_cast<int>(_remainingPoints.size()));
        engine::Transform* point = _remainingPoints[static_cast<size_t>(index)].get();
        _remainingPoints.erase(_remainingPoints.begin() + index);
        if (point) {
            return point;
        }
    }
    return nullptr;
}

QuestObject* QuestObjectSpawner::Create(const engine::Transform& point) {
    // The enum's value indexes the name table, so both must keep the same order: GeneratorParts is
    // 2 and loads the third name.
    const std::string path(engine::EnumNames<QuestObjectType>::names[static_cast<size_t>(ObjectType)]);
    auto prefab = engine::Resources::Load(path);
    if (!prefab) {
        return nullptr;
    }
    engine::GameObject* copy =
        engine::Instantiate(prefab, point.position(), point.localRotation(), _parent.get());
    if (!copy) {
        return nullptr;
    }
    auto* quest = copy->GetComponent<QuestObject>();
    if (!quest) {
        engine::log::Warn("Template " + path + " has no quest object");
    }
    return quest;
}
