/*
 * Binds the door's rotation to the player's use of the wardrobe, with angles and time taken from
 * the described fields.
 */
#include "game/props/WardrobeOpen.h"

#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "game/props/PropBinding.h"

void WardrobeOpen::Describe(engine::Fields<WardrobeOpen>& f) {
    f.Add("MovablePart", &WardrobeOpen::MovablePart)
        .Add("Rotation", &WardrobeOpen::Rotation)
        .Add("_moveZtime", &WardrobeOpen::_moveZtime);
}

void WardrobeOpen::Start() {
    props::OnUsed(*this, [this] { Open(); });
}

void WardrobeOpen::Open() {
    if (MovablePart) {
        engine::Tweens::DOLocalRotate(MovablePart.get(), Rotation, _moveZtime);
    }
    // Outside the check, so a wardrobe without a moving part also leaves the scanner's reach.
    props::LeaveInteraction(*this);
}
