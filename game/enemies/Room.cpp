/*
 * Puts the room's object on its layer and serves random key points from the checked list.
 */
#include "game/enemies/Room.h"

#include "engine/core/Layers.h"
#include "engine/serial/Fields.h"
#include "game/host/TagsAndLayers.h"

void Room::Describe(engine::Fields<Room>& f) {
    f.Add("KeyPoints", &Room::KeyPoints);
}

void Room::Start() {
    const int layer = engine::LayerMask::NameToLayer(TagsAndLayers::RoomLayer);
    if (layer >= 0) {
        gameObject().SetLayer(layer);
    }
    _checked.Check(*this, KeyPoints, "key points", false);
}

engine::Vector3 Room::GetRandomPoint() const {
    // Repeated here because a point may be asked for before Start has run.
    _checked.Check(*this, KeyPoints, "key points", false);
    return _checked.Random(*this);
}
