/*
 * A hiding place with two door leaves. Start runs the shared hiding-place setup, then warns about
 * a missing leaf; Open tests each leaf separately, so one still swings without the other.
 */
#include "game/interaction/Cupboard.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"

void Cupboard::Describe(engine::Fields<Cupboard>& f) {
    DescribeSavePlace(f);
    f.Add("_leftDoor", &Cupboard::_leftDoor)
        .Add("_rightDoor", &Cupboard::_rightDoor)
        .Add("_openDegree", &Cupboard::_openDegree)
        .Add("_openTime", &Cupboard::_openTime);
}

void Cupboard::Start() {
    StartPlace();
    if (!_leftDoor || !_rightDoor) {
        engine::log::Warn("Cupboard '{}' is missing a door leaf; it opens without it", name());
    }
}

void Cupboard::Open() {
    const engine::Vector3 up = transform().up();
    if (engine::Transform* left = _leftDoor.get()) {
        // With up at (0, 1, 0) and the default 120 degrees, the left leaf's target is (0, -120, 0)
        // and the right one's (0, 120, 0).
        engine::Tweens::DOLocalRotate(left, up * -_openDegree, _openTime);
    }
    if (engine::Transform* right = _rightDoor.get()) {
        engine::Tweens::DOLocalRotate(right, up * _openDegree, _openTime);
    }
}
