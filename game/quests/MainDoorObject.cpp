#include "game/quests/MainDoorObject.h"

#include "engine/serial/Fields.h"
#include "game/host/Terms.h"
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
    // An unlock that came before the door's first frame (a level finished at once) holds.
    // Registration with the interaction bridge joins here with the interaction scanner.
}

void MainDoorObject::UnlockDoor() {
    // The HUD's door-open text joins here with the main game panel.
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
        ShowGoalLine(Terms::Get(Terms::Generator));
    }
}
