/*
 * Fades an arrow in when the first active monster is behind the character and the closest one is
 * within `ActivateDistance`, and out when either no longer holds. Update makes that choice and
 * turns the arrow; Show and Hide flip the state, restart its clock and start the fade. Start
 * checks the links once, and without them Update only advances the clock.
 */
#include "game/enemies/ArrowToEnemy.h"

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"

void ArrowToEnemy::Describe(engine::Fields<ArrowToEnemy>& f) {
    f.Add("_arrowBody", &ArrowToEnemy::_arrowBody)
        .Add("_character", &ArrowToEnemy::_character)
        .Add("_arrowImage", &ArrowToEnemy::_arrowImage);
}

void ArrowToEnemy::Start() {
    _linked = _arrowBody && _character && _arrowImage;
    if (!_linked) {
        engine::log::Warn(gameObject().name() + ": the danger arrow needs its body, character and image");
    }
}

void ArrowToEnemy::Update() {
    _stateTime += engine::Time::deltaTime();
    EnemyController* enemies = EnemyController::Instance.get();
    if (!_linked || !_arrowBody || !_character || !enemies) {
        return;
    }
    // Direction from the first monster, visibility from the closest; none: stay hidden. A
    // monster of another level (its goal inactive, so never woken) is not the first.
    Enemy* first = nullptr;
    for (const auto& enemy : enemies->Enemies) {
        if (enemy && enemy->IsActiveMonster()) {
            first = enemy.get();
            break;
        }
    }
    if (!first) {
        return;
    }
    const engine::Vector3 toMonster = first->transform().position() - _character->position();
    const float angle = engine::math::Angle(toMonster, _character->forward());
    const float d = enemies->GetClosestEnemyDistance(_character->position()).Distance;
    if (_isVisible) {
        // Up to `MinStateTime` the arrow stays and keeps turning whatever the angle: at 0.4 s with
        // the monster at 60 degrees it remains, past 1 s it hides.
        if ((angle > 90 && d <= ActivateDistance) || _stateTime <= MinStateTime) {
            if (first->ScanerTransform) {
                _arrowBody->LookAt(first->ScanerTransform->position());
                // Keeps only the turn about y, so a height difference doesn't tilt the arrow.
                _arrowBody->SetLocalEulerAngles({0, _arrowBody->localEulerAngles().y, 0});
            }
        } else {
            Hide();
        }
    } else if (angle > 90 && _stateTime > MinStateTime && d <= ActivateDistance) {
        Show();
    }
}

void ArrowToEnemy::Show() {
    _stateTime = 0;
    _isVisible = true;
    engine::Tweens::DOFade(_arrowImage.get(), 1, 1);
}

void ArrowToEnemy::Hide() {
    _stateTime = 0;
    _isVisible = false;
    engine::Tweens::DOFade(_arrowImage.get(), 0, 1);
}
