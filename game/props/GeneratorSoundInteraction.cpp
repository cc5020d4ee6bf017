/*
 * On quest completion, plays the object's audio source and reports a noise to the enemy
 * controller.
 */
#include "game/props/GeneratorSoundInteraction.h"

#include "engine/audio/AudioSource.h"
#include "game/enemies/EnemyController.h"
#include "game/player/Character.h"
#include "game/props/PropBinding.h"

void GeneratorSoundInteraction::Start() {
    props::OnQuestDone(*this, [this] { Roar(); });
}

void GeneratorSoundInteraction::Roar() {
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->Play();
    }
    EnemyController* enemies = EnemyController::Instance.get();
    Character* character = Character::Instance.get();
    // The noise is placed at the player's position, so it needs both the controller and the
    // character; the sound above plays without either.
    if (enemies && character) {
        enemies->OnSomeNoize(character->transform().position(), NoizePower, true, true);
    }
}
