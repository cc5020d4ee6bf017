/*
 * Completes a quest step through the HUD's shared progress bar. Interact claims the bar and starts
 * the fill, the bar's callback calls Disable, and losing focus abandons the fill. The object
 * passes itself to the bar with each call, which tells its fill from another user's.
 */
#include "game/quests/QuestLongInteractionObject.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Fields.h"
#include "game/host/Terms.h"
#include "game/hud/MainGamePanel.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/quests/GoalLine.h"

void QuestLongInteractionObject::Describe(engine::Fields<QuestLongInteractionObject>& f) {
    DescribeLongInteraction(f);
}

void QuestLongInteractionObject::Start() {
    if (auto* bridge = GetComponent<InteractableObject>()) {
        bridge->SetInteractionObject(this);
    }
    if (auto* focus = GetComponent<FocusableObject>()) {
        focus->SetFocusableObject(this);
    }
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        _progressBar = panel->ProgressBarImage;
    }
    _inProgress = false;
    if (_disableOnComplete) {
        // Covers a step completed without the bar. Disable calls Complete again, but the state is
        // already Complete, so SetState returns and the actions do not run twice.
        AddOnComplete([self = engine::Ref<QuestLongInteractionObject>(this)] {
            if (self) {
                self->Disable();
            }
        });
    }
}

void QuestLongInteractionObject::Interact() {
    if (State() == QuestObjectState::Progress && !_inProgress) {
        // A trap's struggle owns the bar until it ends: this press then starts nothing.
        if (!_progressBar || !_progressBar->CanFill(this)) {
            return;
        }
        _inProgress = true;
        // The callback holds a reference that is tested first, since the step may be destroyed
        // while the bar is filling.
        _progressBar->SetOnComplete(
            [self = engine::Ref<QuestLongInteractionObject>(this)] {
                if (self) {
                    self->Disable();
                }
            },
            this);
        _progressBar->FillBar(InteractionTime, this);
        if (MainGamePanel* hud = MainGamePanel::Instance.get()) {
            hud->ExplainLongInteraction();
        }
    }
    if (State() == QuestObjectState::Disabled) {
        ShowGoalLine(Terms::Get(Terms::CannotStartGeneranor));
    }
}

// Completion comes first, so the observer, the actions and the item changes have run by the time
// the collider goes off.
void QuestLongInteractionObject::Disable() {
    Complete();
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
}

void QuestLongInteractionObject::OnFocusLost() {
    // Cleared even when no bar was found, so that the next press can start a new fill.
    _inProgress = false;
    if (_progressBar) {
        _progressBar->FadeOut(this);
    }
}
