/*
 * Advances an index along the trigger chain and calls Appear once the last trigger is crossed. The
 * index is both the progress and the number of the trigger expected next, so zero means that no
 * attempt is under way. Initialize must run first, since it hands each trigger the screamer it
 * reports to.
 */
#include "game/hazards/Screamer.h"

#include "game/settings/GameSettings.h"

#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "game/hazards/ScreamerCollider.h"

void Screamer::Describe(engine::Fields<Screamer>& f) {
    DescribeScreamer(f);
}

void Screamer::Initialize() {
    for (auto& collider : Colliders) {
        if (collider) {
            collider->Initialize(*this);
        }
    }
}

void Screamer::Update() {
    if (_currentColliderIndex == 0) {
        return;
    }
    // Counts from the first crossing and is not restarted by later ones, so the whole chain must
    // fit in _timeToResetTimer.
    _collisionTimer += engine::Time::deltaTime();
    if (_collisionTimer >= _timeToResetTimer) {
        _currentColliderIndex = 0;
        _collisionTimer = 0;
    }
}

void Screamer::OnPlayerEnterCollider(ScreamerCollider& collider) {
    // The bounds test comes first, so an empty chain returns before the lookup.
    if (_currentColliderIndex >= static_cast<int>(Colliders.size()) ||
        Colliders[static_cast<size_t>(_currentColliderIndex)].get() != &collider) {
        return;
    }
    // Played before the index moves on, because the index picks the clip.
    PlayOnColliderEnterSound();
    ++_currentColliderIndex;
    if (_currentColliderIndex >= static_cast<int>(Colliders.size())) {
        // Cleared before the reveal, so the chain can be walked again from its first trigger.
        _currentColliderIndex = 0;
        _collisionTimer = 0;
        Appear();
    }
}

void Screamer::PlayOnColliderEnterSound() {
    if (_currentColliderIndex >= 0 &&
        _currentColliderIndex < static_cast<int>(_soundOnColliderEnter.size())) {
        PlayClip(_soundOnColliderEnter[static_cast<size_t>(_currentColliderIndex)]);
    }
}

void Screamer::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audioSource && clip) {
        audioSource->PlayOneShot(clip);
    }
}

void Screamer::Appear() {
    if (GameSettings::Instance().values().scares == ScareLevel::Off) {
        return;  // the player switched jump scares off
    }
    if (BodyRoot) {
        BodyRoot->SetActive(true);
    }
    PlayClip(_soundOnActive);
}
