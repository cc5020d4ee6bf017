#include "game/player/Footsteps.h"

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"

void Footsteps::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    _character = GetComponent<Character>();
}

void Footsteps::Update() {
    auto& input = InputSpace::InputSystem::Instance();
    // Steps (and their noise) only where the stick really walks the player: not hidden,
    // trapped, locked or dead.
    const Character* character = _character.get();
    const bool canWalk = !character || character->CanMove();
    if (!canWalk || (input.GetAxis("Horizontal") == 0 && input.GetAxis("Vertical") == 0)) {
        _stepProgress = 0;
        return;
    }
    _stepProgress += engine::Time::deltaTime();
    if (_stepProgress < StepTime) {
        return;
    }
    _stepProgress = 0;
    if (!PlayerData::IsGhostMode()) {
        if (EnemyController* enemies = EnemyController::Instance.get()) {
            enemies->RaiseNoise(NoiseKind::Footsteps, transform().position(), footstepNoize, false, true);
        }
    }
    if (!_audioSource) {
        return;
    }
    _audioSource->SetPitch(engine::Random::Range(0.7f, 0.9f));
    // An empty list plays nothing rather than indexing past it.
    if (Audiosteps.empty()) {
        return;
    }
    _audioSource->SetClip(
        Audiosteps[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Audiosteps.size())))]);
    _audioSource->Play();
}
