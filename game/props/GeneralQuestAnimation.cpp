/*
 * Plays the object's animation on quest completion; the layer change follows even when there is no
 * animation component.
 */
#include "game/props/GeneralQuestAnimation.h"

#include "engine/anim/Animation.h"
#include "game/props/PropBinding.h"

void GeneralQuestAnimation::Start() {
    props::OnQuestDone(*this, [this] { Play(); });
}

void GeneralQuestAnimation::Play() {
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Play();
    }
    props::LeaveInteraction(*this);
}
