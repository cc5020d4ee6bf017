/*
 * Runs a hint as three parts with separate ends: the marker's timeout, the button's cooldown and
 * the camera cut. Show starts them together, the cut only when there is a camera pose; Hide ends
 * just the marker and EndHintCamera just the cut. During a cut the main camera tag moves from the
 * player's camera to the hint camera, and EndHintCamera must hand it back. Update ends the cut
 * early when the heartbeat count changes.
 */
#include "game/quests/QuestHint.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"
#include "game/host/TagsAndLayers.h"
#include "game/player/Character.h"

void QuestHint::Describe(engine::Fields<QuestHint>& f) {
    f.Add("_showTime", &QuestHint::_showTime)
        .Add("_cooldown", &QuestHint::_cooldown)
        .Add("_hintButton", &QuestHint::_hintButton)
        .Add("_buttonImage", &QuestHint::_buttonImage)
        .Add("_uiMarker", &QuestHint::_uiMarker)
        .Add("_hintCamera", &QuestHint::_hintCamera);
}

void QuestHint::Start() {
    Hide();
    if (_buttonImage) {
        _buttonImage->SetFillAmount(0);
    }
    if (_uiMarker) {
        _uiMarker->Initialize();
    }
    CharacterCamera();
    _heartbeat = world().FindObjectOfType<HeartbeatController>(true);
}

void QuestHint::Update() {
    if (!_cameraCutActive || !_heartbeat || _heartbeat->beats() == _beatsAtCut) {
        return;
    }
    EndHintCamera();
    if (Character* character = Character::Instance.get()) {
        character->LockMovement(0);  // free to run or hide at once
    }
}

engine::GameObject* QuestHint::CharacterCamera() {
    // The player may be made after the hint's first frame: look again until found.
    if (!_characterCamera) {
        // During a cut the hint camera carries the main tag, so it is refused here; caching it
        // would lose the camera that has to be restored.
        if (engine::Camera* main = engine::Camera::main(); main && &main->gameObject() != _hintCamera.get()) {
            _characterCamera = &main->gameObject();
        }
    }
    return _characterCamera.get();
}

void QuestHint::Show(engine::Transform* target, engine::Transform* cameraTransform) {
    if (!target) {
        return;
    }
    _cameraTransform = cameraTransform;
    if (_uiMarker) {
        _uiMarker->Target = target;
        auto* collider = target->gameObject().GetComponent<engine::Collider>();
        // The collider's centre is preferred because an object's origin can lie away from its
        // visible body.
        _uiMarker->TargetPosition = collider ? collider->bounds().center : target->position();
        _uiMarker->MovePoint(_uiMarker->TargetPosition);
        _uiMarker->gameObject().SetActive(true);
    }
    // Drops the timeout of an earlier hint. With 25 s per marker, a second hint 10 s after the
    // first would otherwise vanish after 15 s.
    _disposable.Clear();
    _disposable.Add(engine::Timers::Current().After(
        _showTime, [this] { Hide(); }, engine::TimerClock::Game, this));
    StartCooldown();
    if (Character* character = Character::Instance.get()) {
        character->LockMovement(1000);
        character->RotateTo(target->position() - character->transform().position(), 1000, nullptr,
                            engine::Ease::OutSine);
    }
    ShowHintCamera();
}

void QuestHint::StartCooldown() {
    RunCooldown(_cooldown);
}

float QuestHint::cooldownLeft() const {
    return static_cast<float>(std::max(0.0, _cooldownEnds - engine::Time::time()));
}

void QuestHint::ResumeCooldown(float secondsLeft) {
    RunCooldown(std::clamp(secondsLeft, 0.0f, _cooldown));
}

void QuestHint::RunCooldown(float seconds) {
    // Set before the button and image are checked, so cooldownLeft is right even when neither is
    // assigned.
    _cooldownEnds = engine::Time::time() + seconds;
    if (_hintButton) {
        _hintButton->interactable = false;
    }
    if (!_buttonImage) {
        return;
    }
    // The fill starts where the elapsed share puts it: 12 s left of 30 gives 1 - 12/30 = 0.6, and
    // the tween covers the rest in 12 s. A fresh cooldown starts at 0, and the test avoids
    // dividing by a zero cooldown.
    _buttonImage->SetFillAmount(_cooldown > 0 ? 1 - seconds / _cooldown : 0);
    // An earlier tween left running would compete for the same fill and make the button usable
    // before the new cooldown ends.
    engine::Tweens::Kill(_buttonImage.get());
    engine::Tweens::DOFillAmount(_buttonImage.get(), 1, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([button = _hintButton, image = _buttonImage] {
            if (button) {
                button->interactable = true;
            }
            if (image) {
                image->SetFillAmount(0);
            }
        });
}

void QuestHint::ShowHintCamera() {
    if (!_cameraTransform || !_hintCamera) {
        return;
    }
    // Looked up before the tag changes hands; afterwards the search could meet the hint camera and
    // leave the player's camera unknown.
    engine::GameObject* characterCamera = CharacterCamera();
    engine::Transform& hint = _hintCamera->transform();
    // Local values are copied, so the view matches the authored pose only if the parents of both
    // transforms share the same frame.
    hint.SetLocalRotation(_cameraTransform->localRotation());
    hint.SetLocalPosition(_cameraTransform->localPosition());
    _hintCamera->SetActive(true);
    _hintCamera->SetTag(TagsAndLayers::CameraMainTag);
    if (characterCamera) {
        characterCamera->SetTag(TagsAndLayers::Untagged);
        characterCamera->SetActive(false);
    }
    _cameraCutActive = true;
    // Update compares against this count, so beats from before the cut do not end it.
    _beatsAtCut = _heartbeat ? _heartbeat->beats() : 0;
    if (Character* character = Character::Instance.get()) {
        character->LockMovement(3200);
    }
    _cameraCut.Clear();
    _cameraCut.Add(engine::Timers::Current().After(
        3, [this] { EndHintCamera(); }, engine::TimerClock::Game, this));
}

void QuestHint::EndHintCamera() {
    _cameraCut.Clear();
    if (!_cameraCutActive) {
        return;
    }
    _cameraCutActive = false;
    if (_hintCamera) {
        _hintCamera->SetActive(false);
        _hintCamera->SetTag(TagsAndLayers::Untagged);
    }
    // Uses the cached reference, not CharacterCamera(): the hint camera has just lost the main
    // tag, and the camera to restore is the one switched off.
    if (engine::GameObject* characterCamera = _characterCamera.get()) {
        characterCamera->SetActive(true);
        characterCamera->SetTag(TagsAndLayers::CameraMainTag);
    }
}

void QuestHint::Hide() {
    _disposable.Clear();
    if (_uiMarker) {
        _uiMarker->gameObject().SetActive(false);
    }
}
