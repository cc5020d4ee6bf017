/*
 * Moves the painting in two tweens when used, and activates the safe between them. Use is bound in
 * Start whether or not the painting is enabled, so SetEnavble can come later; until then Move
 * returns at once.
 */
#include "game/props/PaintMovementInteraction.h"

#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "game/props/PropBinding.h"

void PaintMovementInteraction::Describe(engine::Fields<PaintMovementInteraction>& f) {
    f.Add("_safeObject", &PaintMovementInteraction::_safeObject)
        .Add("_moveZtime", &PaintMovementInteraction::_moveZtime)
        .Add("_moveXtime", &PaintMovementInteraction::_moveXtime)
        .Add("_zDistance", &PaintMovementInteraction::_zDistance)
        .Add("_xDistance", &PaintMovementInteraction::_xDistance);
}

void PaintMovementInteraction::Start() {
    props::OnUsed(*this, [this] { Move(); });
}

void PaintMovementInteraction::Move() {
    if (!_enabled) {
        return;
    }
    engine::Transform& painting = transform();
    const engine::Vector3 from = painting.position();
    // The callback holds this copy and tests it when the pull-out ends, without touching the
    // component.
    engine::Ref<engine::GameObject> safe = _safeObject;
    engine::Tweens::DOMove(&painting, from + painting.forward() * _zDistance, _moveZtime).OnComplete([safe] {
        if (safe) {
            safe->SetActive(true);
        }
    });
    // The delay equals the pull-out's time, so the slide starts as that ends: with the defaults it
    // runs from 1 s to 2.5 s.
    engine::Tweens::DOMove(&painting, from + painting.right() * _xDistance, _moveXtime).SetDelay(_moveZtime);
}
