/*
 * Binds the lid's rotation to the player's use of the chest.
 */
#include "game/props/ChestOpen.h"

#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "game/props/PropBinding.h"

void ChestOpen::Describe(engine::Fields<ChestOpen>& f) {
    f.Add("MovablePart", &ChestOpen::MovablePart)
        .Add("_xDegrees", &ChestOpen::_xDegrees)
        .Add("_moveZtime", &ChestOpen::_moveZtime);
}

void ChestOpen::Start() {
    props::OnUsed(*this, [this] { Open(); });
}

void ChestOpen::Open() {
    if (MovablePart) {
        // The minus sign turns the positive setting into a lift: 100 becomes a local x angle of
        // -100.
        engine::Tweens::DOLocalRotate(MovablePart.get(), engine::Vector3(-_xDegrees, 0, 0), _moveZtime);
    }
    // Runs even without a lid, so the chest leaves the scanner's reach either way.
    props::LeaveInteraction(*this);
}
