/*
 * Completes a quest step on one use and, where its switches say so, makes a noise at the player's
 * position and hides the object. Start hands the object to the InteractableObject on the same game
 * object and queues the hiding as a completion action. Interact then picks its answer from the
 * step's state.
 */
#include "game/quests/QuestPickUpObject.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Fields.h"
#include "game/enemies/EnemyController.h"
#include "game/host/Terms.h"
#include "game/hud/SoundManager.h"
#include "game/interaction/InteractableObject.h"
#include "game/level/LevelController.h"
#include "game/player/Character.h"
#include "game/quests/GoalLine.h"

void QuestPickUpObject::Describe(engine::Fields<QuestPickUpObject>& f) {
    DescribeQuestObject(f);
    f.Add("InterractionSprite", &QuestPickUpObject::InterractionSprite)
        .Add("_makeNoize", &QuestPickUpObject::_makeNoize)
        .Add("_showEar", &QuestPickUpObject::_showEar)
        .Add("_disableOnComplete", &QuestPickUpObject::_disableOnComplete)
        .Add("_noizePower", &QuestPickUpObject::_noizePower);
}

void QuestPickUpObject::Start() {
    if (auto* bridge = GetComponent<InteractableObject>()) {
        bridge->SetInteractionObject(this);
    }
    if (_disableOnComplete) {
        // The action holds a checked Ref, not a bare this, so it does nothing if the component is
        // gone when it runs.
        AddOnComplete([self = engine::Ref<QuestPickUpObject>(this)] {
            if (self) {
                self->Disable();
            }
        });
    }
}

void QuestPickUpObject::Interact() {
    if (State() == QuestObjectState::Progress) {
        if (HasObject()) {
            Complete();
            if (_makeNoize) {
                if (SoundManager* sound = SoundManager::Instance.get()) {
                    sound->PlayQuestSound();
                }
                // The noise needs both the player and the enemy controller; without either the
                // step still completes.
                Character* character = Character::Instance.get();
                EnemyController* enemies = EnemyController::Instance.get();
                if (character && enemies) {
                    enemies->RaiseNoise(NoiseKind::PickUp, character->transform().position(), _noizePower,
                                        false, _showEar);
                }
            }
        } else {
            ShowGoalLine(Terms::Get(Terms::CannotUseThis));
        }
    }
    // A step already complete matches neither state check, so using it again does nothing.
    if (State() == QuestObjectState::Disabled) {
        LevelController* controller = LevelController::Instance.get();
        if (LevelGoal* goal = controller ? controller->GetCurrentLevelGoal() : nullptr) {
            goal->ShowCurrentQuest();
        }
    }
}

void QuestPickUpObject::Disable() {
    // Nothing here turns the collider on again, even if the object is reactivated.
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
    gameObject().SetActive(false);
}
