/*
 * Puts the probe's object on the room layer, then records the Room of each tagged trigger it
 * enters.
 */
#include "game/player/RoomDetector.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/host/TagsAndLayers.h"

void RoomDetector::Start() {
    int layer = engine::LayerMask::NameToLayer(TagsAndLayers::RoomLayer);
    // A negative index means the layer name is unknown; the object then keeps its layer.
    if (layer >= 0) {
        gameObject().SetLayer(layer);
    }
}

void RoomDetector::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(TagsAndLayers::RoomTag)) {
        return;
    }
    if (Room* room = other.GetComponent<Room>()) {
        _currentRoom = room;
    }
}
