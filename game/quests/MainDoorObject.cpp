/*
 * Runs the exit door. Start registers it with the InteractableObject on the same object,
 * UnlockDoor sets _isUnlocked, and that flag decides whether a use completes the level or just
 * puts a text on the goal line.
 */
#include "game/quests/MainDoorObject.h"

#include "engine/serial/Fields.h"
#include "game/host/Terms.h"
#include "game/hud/MainGamePanel.h"
#include "game/interaction/InteractableObject.h"
#include "game/level/LevelController.h"
#include "game/quests/GoalLine.h"

void MainDoorObject::Describe(engine::Fields<MainDoorObject>& f) {
    f.Add("OpenDoorSprite", &MainDoorObject::OpenDoorSprite)
        .Add("ClosedDoorSprite", &MainDoorObject::ClosedDoorSprite)
        .Add("RedLight", &MainDoorObject::RedLight)
        .Add("GreenLight", &MainDoorObject::GreenLight)
        .Add("Blocker", &MainDoorObject::Blocker);
}

void MainDoorObject::Start() {
    // The door starts locked; an unlock that came before its first frame still holds.
    if (auto* bridge = GetComponent<InteractableObject>()) {
        bridge->SetInteractionObject(this);
    }
}

void MainDoorObject::UnlockDoor() {
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        panel->ShowDoorOpenText();
    }
    // Set regardless of which lights or blocker are assigned, so a door without them unlocks too.
    // No method here clears it.
    _isUnlocked = true;
    if (RedLight) {
        RedLight->SetActive(false);
    }
    if (Blocker) {
        Blocker->SetActive(false);
    }
    if (GreenLight) {
        GreenLight->SetActive(true);
    }
}

void MainDoorObject::Interact() {
    if (_isUnlocked) {
        if (LevelController* controller = LevelController::Instance.get()) {
            controller->CompleteLevel();
        }
    } else {
        // A use while locked leaves the door and the level as they are.
        ShowGoalLine(Terms::Get(Terms::Generator));
    }
}
