/*
 * Hooks the head's appearance to the completion of the QuestObject on the same object.
 */
#include "game/hazards/PigHead.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/quests/QuestObject.h"

void PigHead::Describe(engine::Fields<PigHead>& f) {
    f.Add("_pigHead", &PigHead::_pigHead);
}

void PigHead::Start() {
    auto* quest = GetComponent<QuestObject>();
    if (!quest) {
        engine::log::Warn("PigHead on " + gameObject().name() + " has no quest step beside it");
        return;
    }
    // The callback holds its own Ref, not this component, and tests it when the step completes; a
    // head set after Start is not picked up.
    engine::Ref<engine::GameObject> head = _pigHead;
    quest->AddOnComplete([head] {
        if (head) {
            head->SetActive(true);
        }
    });
}
