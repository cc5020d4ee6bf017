#pragma once
// Places quest objects of one type at random points, each point used once. The objects are
// copies of the template named after the type ("Sequence", "Generator", "GeneratorParts",
// "Secret").

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestObjectType.h"

class QuestObjectSpawner {
  public:
    /// `remainingPoints` is the caller's list: points are taken out of it as they are used.
    QuestObjectSpawner(QuestObjectType objectType,
                       std::vector<engine::Ref<engine::Transform>>& remainingPoints,
                       engine::Transform* parent);

    /// Up to `questNumber` objects; fewer once the points run out (or a copy fails).
    std::vector<QuestObject*> GenerateQuestObjects(int questNumber);

    QuestObjectType ObjectType;

  private:
    /// A point drawn uniformly from those left, removed from the list; null when none is left.
    engine::Transform* PickRandomTrinsform();
    /// A copy of the type's template at `point` (its local rotation as the world rotation),
    /// under the parent; null when the template is missing or has no quest object.
    QuestObject* Create(const engine::Transform& point);

    std::vector<engine::Ref<engine::Transform>>& _remainingPoints;
    engine::Ref<engine::Transform> _parent;
};
