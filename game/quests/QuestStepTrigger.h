#pragma once
// A quest step completed by walking into it: anything that enters its trigger completes it
// while it is in progress.

#include "engine/serial/FieldsFwd.h"
#include "game/quests/QuestObject.h"

class QuestStepTrigger : public QuestObject {
  public:
    static constexpr const char* TypeName = "QuestStepTrigger";
    static void Describe(engine::Fields<QuestStepTrigger>& f);

    /// Makes its collider a trigger.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
