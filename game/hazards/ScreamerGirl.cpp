/*
 * Runs the girl's scare in two stages: tweens started by Appear, then a face held before the
 * player by Update. A delayed callback joins them by calling RunHeartAttack, which raises
 * _heartAttackState. Update does nothing until that flag is up, and once the time is over it
 * lowers the flag and switches the object off.
 */
#include "game/hazards/ScreamerGirl.h"

#include "game/settings/GameSettings.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/player/Character.h"

void ScreamerGirl::Describe(engine::Fields<ScreamerGirl>& f) {
    DescribeScreamer(f);
    f.Add("Instances", &ScreamerGirl::Instances)
        .Add("MovingPart", &ScreamerGirl::MovingPart)
        .Add("HeartAttack", &ScreamerGirl::HeartAttack)
        .Add("_soundOnHeartAttack", &ScreamerGirl::_soundOnHeartAttack);
}

void ScreamerGirl::Appear() {
    using engine::Ease;
    using engine::Tweens;
    Screamer::Appear();
    if (!MovingPart) {
        return;
    }
    engine::Transform& part = MovingPart->transform();
    // Read before any tween starts, so the targets below are offsets from the resting position.
    const engine::Vector3 start = part.localPosition();
    Tweens::DOLocalMoveZ(&part, start.z - 6, 1.4f).SetEase(Ease::InExpo);
    Tweens::DOLocalRotate(&part, part.localEulerAngles() + engine::Vector3(-15, 0, 0), 1.4f)
        .SetEase(Ease::InExpo);
    // Height has its own sequence beside the lunge along z: up 0.2 in the first 0.4 s, then to 0.3
    // by 1.4 s, when the lunge ends too.
    Tweens::NewSequence()
        .Append(Tweens::DOLocalMoveY(&part, start.y + 0.2f, 0.4f).SetEase(Ease::InSine))
        .Append(Tweens::DOLocalMoveY(&part, start.y + 0.3f, 1.0f).SetEase(Ease::InSine))
        .SetTarget(&gameObject());
    engine::Sequence reveal = Tweens::NewSequence();
    reveal.AppendInterval(1.0f);
    if (auto* sprite = MovingPart->GetComponent<engine::SpriteRenderer>()) {
        reveal.Append(Tweens::DOFade(sprite, 0, 0.4f).SetEase(Ease::InSine));
    } else {
        // Stands in for the fade, so the callback comes at 1.0 + 0.4 + 2.0 = 3.4 s with or without
        // a sprite.
        reveal.AppendInterval(0.4f);
    }
    reveal.AppendInterval(2.0f).AppendCallback([this] { RunHeartAttack(); }).SetTarget(&gameObject());

    for (const auto& layer : Instances) {
        // The moving part already has its own fade and motion above; a second set would compete
        // for the same values.
        if (!layer || layer.get() == MovingPart.get()) {
            continue;
        }
        if (auto* sprite = layer->GetComponent<engine::SpriteRenderer>()) {
            Tweens::DOFade(sprite, 0, 1.0f).SetEase(Ease::InSine);
        }
        // The factor scales the strength, so 0.5 shakes by 0.05, and at zero no shake is started.
        if (const float shake = GameSettings::Instance().ScareFactor(); shake > 0) {
            Tweens::DOShakePosition(&layer->transform(), 1.4f, 0.1f * shake, 1, 90, false, true)
                .SetDelay(0.1f);
        }
    }
}

// Puts the face `ahead` along the body's forward and shifts it by `height` along y, then turns it
// to the body. From (0, 1.6, 0) with forward (0, 0, 1), 0.7 and -0.6 give (0, 1, 0.7).
void ScreamerGirl::PlaceHeartAttack(const engine::Vector3& from, float ahead, float height) {
    Character* character = Character::Instance.get();
    if (!HeartAttack || !character) {
        return;
    }
    const engine::Transform& body = character->transform();
    engine::Transform& face = HeartAttack->transform();
    face.SetPosition(from + body.forward() * ahead + engine::Vector3(0, height, 0));
    face.LookAt(body.position());
}

void ScreamerGirl::RunHeartAttack() {
    if (HeartAttack) {
        HeartAttack->SetActive(true);
    }
    if (Character* character = Character::Instance.get()) {
        // A first placement from the body's position; Update then places the face from the main
        // camera, when there is one.
        PlaceHeartAttack(character->transform().position(), 0.5f, 0.1f);
    }
    _heartAttackState = true;
    _timer = 0;
    if (audioSource && _soundOnHeartAttack) {
        audioSource->Stop();
        audioSource->PlayOneShot(_soundOnHeartAttack);
    }
}

void ScreamerGirl::Update() {
    if (!_heartAttackState) {
        return;
    }
    _timer += engine::Time::deltaTime();
    if (engine::Camera* camera = engine::Camera::main()) {
        // Repeated each frame while the face is up, so it follows the player's movement.
        PlaceHeartAttack(camera->transform().position(), 0.7f, -0.6f);
    }
    if (_timer <= HeartAttackTime) {
        return;
    }
    if (audioSource && _soundOnHeartAttack) {
        audioSource->Stop();
        PlayOnColliderEnterSound();
    }
    _heartAttackState = false;
    if (HeartAttack) {
        HeartAttack->SetActive(false);
    }
    Deactivate();
}
