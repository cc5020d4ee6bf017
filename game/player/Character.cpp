/*
 * Receives the player's input, blows, hiding and trigger contacts and hands each to a helper: the
 * current state decides about walking, CharacterLook turns body and camera, the scanner handles
 * interaction. Start builds these helpers; until then Move, Rotate, Interact and the locks do
 * nothing. The rest is steered by the state object, the hiding type with its shadow count, and the
 * dead flag, which Death sets and nothing here clears. Hide switches the collider off, while
 * EnableCollider is a separate call that ShowUp does not make itself.
 */
#include "game/player/Character.h"

#include "game/tutorial/TutorialHelper.h"

#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Instantiate.h"
#include "engine/time/Timers.h"
#include "game/enemies/EnemyController.h"
#include "game/host/TagsAndLayers.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"
#include "game/level/DeathPanel.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerData.h"

using engine::Vector3;

void Character::Describe(engine::Fields<Character>& f) {
    f.Add("_deathPanelDelay", &Character::_deathPanelDelay)
        .Add("_roomDetector", &Character::_roomDetector)
        .Add("_handItem", &Character::_handItem)
        .Add("Beetles", &Character::Beetles);
}

void Character::Awake() {
    Instance = this;
    _camera = GetComponentInChildren<engine::Camera>(true);
    _collider = GetComponent<engine::CapsuleCollider>();
    _body = GetComponent<engine::Rigidbody>();
}

void Character::Start() {
    engine::Transform* cam = _camera ? &_camera->transform() : nullptr;
    engine::Transform* hand = _handItem ? &_handItem->transform() : nullptr;
    _characterLook = std::make_unique<CharacterLook>();
    _characterLook->Initialize(&transform(), cam);
    // The order matters: the head bob records the resting heights as it is built, the mover is
    // given a pointer to the bob, and the first state is given a pointer to the mover.
    _cameraShake = std::make_unique<CameraShake>(cam, hand);
    _characterMove = std::make_unique<CharacterMove>(_cameraShake.get());
    _characterMove->Initialize(*this);
    _scanner = std::make_unique<InteractionScaner>();
    _scanner->Initialize();
    SetState(std::make_unique<Behaviour::NormalState>(_characterMove.get()));
    _healthPoint = 2;
    if (PlayerData::IsGhostMode()) {
        int ghost = engine::LayerMask::NameToLayer(TagsAndLayers::GhostLayer);
        // A negative index means the layer does not exist; the player then keeps the layer it had.
        if (ghost >= 0) {
            gameObject().SetLayer(ghost);
        }
    }
}

void Character::SetState(std::unique_ptr<Behaviour::CharacterState> state) {
    // The old state's Exit runs while it is still stored, and Enter runs once the new one is in
    // place, so code called from Enter already sees the new state.
    if (_state) {
        _state->Exit();
    }
    _state = std::move(state);
    if (_state) {
        _state->Enter();
    }
}

void Character::SetSavePlaceType(::SavePlaceType type) {
    _savePlaceType = type;
    // Enemies hear of every kind of hiding, shadows included, but not of its end.
    if (type != ::SavePlaceType::NotSavePlace) {
        if (EnemyController* enemies = EnemyController::Instance.get()) {
            enemies->OnPlayerHide();
        }
    }
}

void Character::Move(const Vector3& input) {
    if (_state) {
        _state->Move(input);
    }
}

void Character::Rotate(const Vector3& input) {
    // Look input does not pass through the state, so being hidden or trapped does not stop it;
    // only the look lock does.
    if (_characterLook) {
        _characterLook->Rotate(input);
    }
}

void Character::Interact() {
    // The dead use nothing (no leaving the cupboard during the death camera).
    if (_scanner && !_isDead) {
        _scanner->Interact();
    }
}

void Character::Lock(int timeInMilliseconds) {
    if (_isDead) {
        return;
    }
    LockCamera(timeInMilliseconds);
    LockMovement(timeInMilliseconds);
}

void Character::LockCamera(int timeInMilliseconds) {
    // A later short lock (the blow's) would end the death lock early.
    if (_characterLook && !_isDead) {
        _characterLook->LockCamera(timeInMilliseconds);
    }
}

void Character::LockMovement(int timeInMilliseconds) {
    if (_characterMove && !_isDead) {
        _characterMove->LockMovement(timeInMilliseconds);
    }
}

void Character::RotateTo(const Vector3& targetRotation, float durationTime, std::function<void()> onComplete,
                         engine::Ease ease) {
    // Neither death nor a look lock stops this turn. Before Start there is no look object, and
    // onComplete is not called.
    if (_characterLook) {
        _characterLook->RotateTo(targetRotation, durationTime, std::move(onComplete), ease);
    }
}

void Character::ApplyDamage(int damagePoint) {
    // A second monster's blow must not replay the death (camera, locks, panel timer).
    if (_isDead) {
        return;
    }
    // In one-shot mode the size of the blow does not matter. Otherwise, from 2 points, a blow of 1
    // leaves 1 and shows the blood; the next blow of 1 leaves 0 and kills.
    if (_isOneShot) {
        _healthPoint = 0;
        Death();
    } else {
        _healthPoint -= damagePoint;
        if (_healthPoint <= 0) {
            Death();
        } else if (MainGamePanel* hud = MainGamePanel::Instance.get()) {
            hud->ShowBlood(MainGamePanel::_bloodDuration);
        }
    }
    // Also reached after a killing blow, so the pain sound follows Death's own sound changes.
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayPain();
    }
}

void Character::Update() {
    if (_scanner) {
        _scanner->Update();
    }
    CheckWorldBorder();
}

void Character::FixedUpdate() {
    // Traced from 2: the first step after re-enabling counts down to 1, so its shadow enters are
    // set aside; the second step reaches 0, and enters count as walking in again.
    if (_reenableSteps > 0) {
        --_reenableSteps;
    }
}

void Character::CheckWorldBorder() {
    if (transform().position().y >= WorldBorderY) {
        return;
    }
    if (LevelController* controller = LevelController::Instance.get()) {
        if (LevelGoal* goal = controller->GetCurrentLevelGoal()) {
            goal->WarpPlayer();
        }
    }
}

void Character::Death() {
    // Needed besides the check in ApplyDamage, because Death is public and can be called directly.
    if (_isDead) {
        return;
    }
    // The death camera plays on the player's own camera, not on a hint camera cut.
    if (LevelController* controller = LevelController::Instance.get()) {
        controller->EndHintCamera();
    }
    // Under a bed no camera animation plays and the wait becomes one second. The field itself is
    // overwritten, so this must come before the timer and the blood overlay, which both read it.
    if (_savePlaceType == ::SavePlaceType::Bed) {
        _deathPanelDelay = 1;
    } else if (engine::Camera* main = engine::Camera::main()) {
        if (auto* anim = main->GetComponent<engine::Animation>()) {
            anim->Play();
        }
    }
    // After _deathPanelDelay the death panel opens; the blood overlay holds until then.
    _deathPanelTimer.Dispose();
    _deathPanelTimer = engine::Timers::Current().After(
        _deathPanelDelay,
        [] {
            // The panel is looked up when the timer fires, not when it is set, so a panel gone by
            // then is skipped.
            if (DeathPanel* panel = DeathPanel::Instance.get()) {
                panel->Show();
            }
        },
        engine::TimerClock::Game, this);
    if (MainGamePanel* hud = MainGamePanel::Instance.get()) {
        hud->ShowBlood(_deathPanelDelay);
    }
    // Both locks must come before the dead flag, since the lock methods refuse once it is set.
    // After that no later call can shorten these ten seconds.
    LockMovement(10000);
    LockCamera(10000);
    _isDead = true;
    // Told after the flag is set, so an enemy that asks isDead in response gets true.
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        enemies->OnPlayerDeath();
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayHideSound(false);
        sound->PlayBreathSound(false);
        sound->StopChaseSound();
    }
    if (_handItem) {
        _handItem->SetActive(false);
    }
}

bool Character::CanMove() const {
    // Death is tested on its own because it leaves the state object in place and its movement lock
    // runs out after ten seconds.
    return !_isDead && _state && _state->CanMove() && _characterMove && !_characterMove->isLockMovement();
}

void Character::Immobilize() {
    SetState(std::make_unique<Behaviour::ImmobilizeState>());
}

void Character::Mobilize() {
    // Freeing only ends being held: a player who hid or died meanwhile stays as they are.
    if (!dynamic_cast<Behaviour::ImmobilizeState*>(_state.get())) {
        return;
    }
    SetState(std::make_unique<Behaviour::NormalState>(_characterMove.get()));
}

void Character::Hide(const Vector3& position, const Vector3& rotation, ::SavePlace* savePlace) {
    _savePlace = savePlace;
    // Stored first because PlaySavePlaceSound below chooses its cue by this type. A null place
    // gives NotSavePlace: no enemy is told and no cue plays.
    SetSavePlaceType(savePlace ? savePlace->SavePlaceType() : ::SavePlaceType::NotSavePlace);
    _isOneShot = true;
    // Done before the move, so physics does not push the body out of the furniture it is placed
    // in.
    DisableCollider();
    SetState(std::make_unique<Behaviour::HideState>(_scanner.get()));
    if (_cameraShake) {
        _cameraShake->Reset();
    }
    // With a capsule 1.8 high and position.y at 1.0, the body goes to 1.0 - 0.9 = 0.1. Without a
    // collider it is not lowered.
    const float halfHeight = _collider ? _collider->height() / 2.f : 0.f;
    transform().SetPosition({position.x, position.y - halfHeight, position.z});
    if (_characterLook) {
        _characterLook->SetRotation(rotation);
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayBreathSound(false);
        sound->PlayHideSound(true);
    }
    PlaySavePlaceSound();
    if (TutorialHelper* tutorial = TutorialHelper::Instance) {
        tutorial->OnHide();
    }
    if (_handItem) {
        _handItem->SetActive(false);
    }
}

void Character::PlaySavePlaceSound() {
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) {
        return;
    }
    if (_savePlaceType == ::SavePlaceType::Cupboard) {
        sound->PlayCupboardHide();
    } else if (_savePlaceType == ::SavePlaceType::Bed) {
        sound->PlayBedHide();
    }
}

void Character::ShowUp(const Vector3& position) {
    // Must run before the type is reset two lines down, or neither the cupboard nor the bed cue
    // would be chosen.
    PlaySavePlaceSound();
    _savePlace.reset();
    _savePlaceType = ::SavePlaceType::NotSavePlace;
    _isOneShot = false;
    SetState(std::make_unique<Behaviour::NormalState>(_characterMove.get()));
    transform().SetPosition(position);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayHideSound(false);
    }
    if (_handItem) {
        _handItem->SetActive(true);
    }
}

void Character::EnableCollider() {
    if (_collider) {
        // The next physics step reports the shadows the collider comes back inside; the
        // player did not walk into them (this step's FixedUpdate counts one down).
        if (!_collider->enabled()) {
            _reenableSteps = 2;
        }
        _collider->SetEnabled(true);
    }
    if (_body) {
        _body->SetIsKinematic(false);
    }
}

void Character::DisableCollider() {
    if (_collider) {
        _collider->SetEnabled(false);
    }
    // A disabled collider reports no leave: the shadows it stood in are forgotten.
    _shadowZones = 0;
    _shadowsAtReenable.clear();
    if (_body) {
        // A kinematic body ignores gravity; without this the player would fall while no collider
        // holds it up.
        _body->SetIsKinematic(true);
    }
}

void Character::Warp(const engine::Transform& atTransform) {
    transform().SetPosition(atTransform.position());
    transform().SetLocalRotation(atTransform.localRotation());
    // Else the look's smoothing swings the view back toward the old heading.
    if (_characterLook) {
        _characterLook->ResetTargets();
    }
}

void Character::SetHandItem(const std::shared_ptr<const engine::Template>& item) {
    if (!_handItem) {
        return;
    }
    engine::Transform& hand = _handItem->transform();
    for (engine::Transform* child : hand.children()) {
        world().Destroy(&child->gameObject());
    }
    if (item) {
        engine::Instantiate(*item, &hand);
    }
}

void Character::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(TagsAndLayers::SavePlaceTag)) {
        return;
    }
    if (_reenableSteps > 0) {
        _shadowsAtReenable.emplace_back(&other);
        return;
    }
    ++_shadowZones;
    // A cupboard or bed type is kept: a shadow must not replace the stronger hiding place, though
    // the zone is still counted.
    if (_savePlaceType == ::SavePlaceType::NotSavePlace || _savePlaceType == ::SavePlaceType::Shadow) {
        SetSavePlaceType(::SavePlaceType::Shadow);
    }
}

void Character::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(TagsAndLayers::SavePlaceTag)) {
        return;
    }
    // A zone set aside was not counted, so leaving it must not lower the count. Example: the
    // player reappears inside shadow A, walks into B (count 1) and leaves A; the count stays 1 and
    // B still hides them.
    for (auto it = _shadowsAtReenable.begin(); it != _shadowsAtReenable.end(); ++it) {
        if (it->get() == &other) {
            _shadowsAtReenable.erase(it);
            return;
        }
    }
    // DisableCollider zeroes the count, so a leave arriving without a counted enter must not take
    // it below zero.
    if (_shadowZones > 0) {
        --_shadowZones;
    }
    // Leaving the last shadow resets the type directly, telling no one.
    if (_shadowZones == 0 && _savePlaceType == ::SavePlaceType::Shadow) {
        _savePlaceType = ::SavePlaceType::NotSavePlace;
    }
}
