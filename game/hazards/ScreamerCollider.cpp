/*
 * Passes the player's entry on to the linked screamer, which decides whether it counts; until
 * Initialize has run, entries are dropped.
 */
#include "game/hazards/ScreamerCollider.h"

#include "engine/physics/Collider.h"
#include "game/hazards/Screamer.h"
#include "game/host/TagsAndLayers.h"

void ScreamerCollider::Initialize(Screamer& screamer) {
    _screamer = &screamer;
}

Screamer* ScreamerCollider::screamer() const {
    // The cast holds because Initialize is the only writer of _screamer and takes a Screamer.
    return static_cast<Screamer*>(_screamer.get());
}

void ScreamerCollider::OnTriggerEnter(engine::Collider& other) {
    Screamer* screamer = this->screamer();
    if (!screamer || !other.gameObject().CompareTag(TagsAndLayers::PlayerTag)) {
        return;
    }
    // A trigger may stand outside its screamer's root: a switched-off screamer stays off.
    if (!screamer->gameObject().activeInHierarchy() || !screamer->enabled()) {
        return;
    }
    screamer->OnPlayerEnterCollider(*this);
}
