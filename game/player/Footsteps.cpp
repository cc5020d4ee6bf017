/*
 * Turns held movement input into paced footsteps. Awake caches the audio source and character on
 * the same object, and Update runs a timer that only unbroken walking fills. A due step first
 * raises enemy noise, then asks StepsUnderfoot for the clip list matching the floor, and finally
 * plays one clip and reports a caption.
 */
#include "game/player/Footsteps.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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
        // A pause discards partial progress: with StepTime 0.5, letting go after 0.4 s means
        // another full 0.5 s before a step.
        _stepProgress = 0;
        return;
    }
    _stepProgress += engine::Time::deltaTime();
    if (_stepProgress < StepTime) {
        return;
    }
    // Overshoot is dropped, so a long frame yields one step: 0.2 s frames step at 0.6 s, then 1.2
    // s.
    _stepProgress = 0;
    // Noise comes before the audio checks, so a missing source or clip list doesn't silence the
    // player to enemies.
    if (!PlayerData::IsGhostMode()) {
        if (EnemyController* enemies = EnemyController::Instance.get()) {
            enemies->RaiseNoise(NoiseKind::Footsteps, transform().position(), footstepNoize, false, true);
        }
    }
    if (!_audioSource) {
        return;
    }
    _audioSource->SetPitch(engine::Random::Range(0.7f, 0.9f));
    const auto& steps = StepsUnderfoot();
    // An empty list plays nothing rather than indexing past it.
    if (steps.empty()) {
        return;
    }
    _audioSource->SetClip(
        steps[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(steps.size())))]);
    _audioSource->Play();
    CaptionFeed::Instance().Report(CaptionCategory::Player, Terms::CaptionFootsteps, transform().position(),
                                   _audioSource->volume(), false);
}

// The reference points into this component's own lists, so use it before they change.
const std::vector<std::shared_ptr<const engine::AudioClip>>& Footsteps::StepsUnderfoot() const {
    if (Surfaces.empty()) {
        return Audiosteps;
    }
    // The feet are within a body's height below the object; the capsule itself is not seen
    // from inside.
    constexpr float Reach = 2;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform().position(), engine::vec3::down, hit, Reach,
                                  engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)) {
        return Audiosteps;
    }
    const auto* floor = hit.collider->GetComponent<engine::MeshRenderer>();
    if (!floor || !floor->sharedMaterial) {
        return Audiosteps;
    }
    // Materials match by pointer, not by content, and the first match wins, even if its list is
    // empty.
    for (const SurfaceSteps& surface : Surfaces) {
        if (surface.Material == floor->sharedMaterial) {
            return surface.Audiosteps;
        }
    }
    return Audiosteps;
}
