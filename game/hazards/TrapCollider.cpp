/*
 * Passes a trigger on only when the entering object carries the player tag and Initialize has set
 * an action.
 */
#include "game/hazards/TrapCollider.h"

#include "engine/physics/Collider.h"
#include "game/host/TagsAndLayers.h"

void TrapCollider::OnTriggerEnter(engine::Collider& other) {
    if (_onColliderEnter && other.gameObject().CompareTag(TagsAndLayers::PlayerTag)) {
        _onColliderEnter();
    }
}
