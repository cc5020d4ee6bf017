/*
 * Runs a door that opens when the player or an enemy enters its trigger and closes a set time
 * after something leaves it. Open and Close keep the animation, sound, leaf colliders, portal and
 * navigation obstacle in step with _isOpen. Two timer sets drive the closing: _disposable holds
 * the wait before Close, and _leafShut the swing that follows, after which the leaf turns solid
 * and the portal shuts.
 */
#include "game/enemies/Door.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/serial/Fields.h"
#include "engine/time/Timers.h"
#include "game/enemies/EnemyController.h"
#include "game/host/TagsAndLayers.h"
#include "game/level/PlayerData.h"

namespace Assets::Scripts::Enviroment {

namespace {

void SetLayer(engine::GameObject& go, const char* name) {
    go.SetLayer(engine::LayerMask::NameToLayer(name));
}

// Game seconds from the close to the leaf being shut (its closing swing takes 0.6 s): until then
// the room behind still shows through the gap, and the leaf is not solid.
constexpr float kLeafSwingSeconds = 1.0f;

}  // namespace

void Door::Describe(engine::Fields<Door>& f) {
    f.Add("OpenClip", &Door::OpenClip)
        .Add("CloseClip", &Door::CloseClip)
        .Add("_noizePower", &Door::_noizePower)
        .Add("_openedTime", &Door::_openedTime)
        .Add("_renderPortal", &Door::_renderPortal);
}

void Door::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    _doorAnimator = GetComponent<engine::Animator>();
    _collider = GetComponent<engine::Collider>();
    _doorway = GetComponent<engine::NavMeshObstacle>();
    if (_doorway) {
        _doorway->SetFlags(TagsAndLayers::BlockedDoorNavFlag);
    }
    // Searched for only when the scene has not linked one.
    if (!_renderPortal) {
        _renderPortal = GetComponentInChildren<engine::RenderPortal>(true);
    }
    if (_renderPortal) {
        _renderPortal->open = _isOpen;
    }
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        // The door's own collider is left out, since SetDoorEnable governs it; child triggers
        // never block anyone and are left out too.
        if (&c->gameObject() != &gameObject() && !c->isTrigger()) {
            _leafColliders.emplace_back(c);
        }
    }
    SetLeafSolid(!_isOpen);
    UpdateDoorway();
    SetLayer(gameObject(), "Default");
}

// The obstacle stands only while the door is shut and its own collider is off. It depends on both,
// so call this after changing either.
void Door::UpdateDoorway() {
    if (_doorway) {
        _doorway->SetEnabled(_collider && !_collider->enabled() && !_isOpen);
    }
}

void Door::SetLeafSolid(bool value) {
    for (const engine::Ref<engine::Collider>& c : _leafColliders) {
        if (c) {
            c->SetEnabled(value);
        }
    }
}

void Door::OnTriggerEnter(engine::Collider& other) {
    // Cancels a close still pending from an earlier exit.
    _disposable.Clear();
    if (other.gameObject().CompareTag(TagsAndLayers::EnemyTag)) {
        Open(other.transform(), false);
    } else if (other.gameObject().CompareTag(TagsAndLayers::PlayerTag)) {
        Open(other.transform(), true);
    }
}

void Door::OnTriggerExit(engine::Collider& /*other*/) {
    // Clearing first leaves a single pending close, counted from the latest exit: with _openedTime
    // 3, exits at 0 s and 1 s close the door at 4 s.
    _disposable.Clear();
    _disposable.Add(engine::Timers::Current().After(
        _openedTime, [this] { Close(); }, engine::TimerClock::Game, &gameObject()));
}

void Door::SetDoorEnable(bool value) {
    if (_collider) {
        _collider->SetEnabled(value);
    }
    UpdateDoorway();
}

void Door::Open(const engine::Transform& opener, bool withNoise) {
    // Someone entering an open door causes no second sound or noise.
    if (_isOpen) {
        return;
    }
    SetLayer(gameObject(), "Room");
    if (_doorAnimator) {
        // The leaf swings away from whoever opens it ("OpenA" turns it toward the door's back).
        // Where they stand decides, not where they look, so one backing in is not swept either.
        const bool sideA = glm::dot(transform().forward(), opener.position() - transform().position()) > 0;
        _doorAnimator->SetBool(sideA ? OpenA : OpenB, true);
    }
    if (_audioSource) {
        _audioSource->SetClip(OpenClip);
        _audioSource->Play();
        CaptionFeed::Instance().Report(CaptionCategory::Environment, Terms::CaptionDoor, *_audioSource);
    }
    // Must be set before UpdateDoorway, which reads it.
    _isOpen = true;
    UpdateDoorway();
    // Drops the shutting left over from a recent Close, or the leaf would turn solid while open.
    _leafShut.Clear();
    SetLeafSolid(false);
    if (_renderPortal) {
        _renderPortal->open = true;
    }
    // An enemy's opening still plays the clip and caption but raises no noise.
    if (!withNoise) {
        return;
    }
    const int level = PlayerData::GetCurrentLevel();
    // Levels 0 and 1 write into the field itself; other levels use it as it stands.
    if (level == 0) {
        _noizePower = 1;
    } else if (level == 1) {
        _noizePower = 3;
    }
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        enemies->RaiseNoise(NoiseKind::Door, transform().position(), _noizePower, false, true);
    }
}

void Door::Close() {
    if (_doorAnimator) {
        // Both are cleared because the side it opened toward is not remembered.
        _doorAnimator->SetBool(OpenA, false);
        _doorAnimator->SetBool(OpenB, false);
    }
    if (_audioSource) {
        _audioSource->SetClip(CloseClip);
        _audioSource->Play();
        CaptionFeed::Instance().Report(CaptionCategory::Environment, Terms::CaptionDoor, *_audioSource);
    }
    _isOpen = false;
    _leafShut.Clear();
    _leafShut.Add(engine::Timers::Current().After(
        kLeafSwingSeconds,
        [this] {
            if (_isOpen) {
                return;
            }
            // The portal stays open and the leaf passable until the swing is over.
            if (_renderPortal) {
                _renderPortal->open = false;
            }
            SetLeafSolid(true);
        },
        engine::TimerClock::Game, &gameObject()));
    SetLayer(gameObject(), "Default");
    // Comes after _isOpen is false. It switches the door's own collider on, which also keeps the
    // obstacle off.
    SetDoorEnable(true);
}

}  // namespace Assets::Scripts::Enviroment
