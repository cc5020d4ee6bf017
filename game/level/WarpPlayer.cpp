/*
 * When a collider tagged as the player enters, asks the current level goal to warp; without a
 * controller or goal nothing happens.
 */
#include "game/level/WarpPlayer.h"

#include "engine/physics/Collider.h"
#include "game/host/TagsAndLayers.h"
#include "game/level/LevelController.h"

void WarpPlayer::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(TagsAndLayers::PlayerTag)) {
        return;
    }
    LevelController* controller = LevelController::Instance.get();
    if (LevelGoal* goal = controller ? controller->GetCurrentLevelGoal() : nullptr) {
        goal->WarpPlayer();
    }
}
