/*
 * Hides the medal at start and shows it when the QuestObject on the same object completes; without
 * one it stays hidden.
 */
#include "game/level/Medals.h"

#include "engine/serial/Fields.h"
#include "game/quests/QuestObject.h"

void Medals::Describe(engine::Fields<Medals>& f) {
    f.Add("MedalsObject", &Medals::MedalsObject);
}

void Medals::Start() {
    if (auto* quest = GetComponent<QuestObject>()) {
        // The callback holds the medal's reference, not this component.
        engine::Ref<engine::GameObject> medal = MedalsObject;
        quest->AddOnComplete([medal] {
            if (medal) {
                medal->SetActive(true);
            }
        });
    }
    if (MedalsObject) {
        MedalsObject->SetActive(false);
    }
}
