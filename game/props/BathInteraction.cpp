/*
 * Fires the animator's trigger on quest completion; the animator is looked up only then.
 */
#include "game/props/BathInteraction.h"

#include "engine/anim/Animator.h"
#include "game/props/PropBinding.h"

void BathInteraction::Start() {
    props::OnQuestDone(*this, [this] {
        if (auto* animator = GetComponent<engine::Animator>()) {
            animator->SetTrigger(PlayTrigger);
        }
    });
}
