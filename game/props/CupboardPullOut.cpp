/*
 * Binds the drawer's slide to the player's use, then takes the object out of the scanner's reach.
 */
#include "game/props/CupboardPullOut.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "game/props/PropBinding.h"

void CupboardPullOut::Describe(engine::Fields<CupboardPullOut>& f) {
    f.Add("MovablePart", &CupboardPullOut::MovablePart)
        .Add("_zDistance", &CupboardPullOut::_zDistance)
        .Add("_moveZtime", &CupboardPullOut::_moveZtime);
}

void CupboardPullOut::Start() {
    // Returning before OnUsed leaves no action bound, so using a drawer without its part neither
    // moves it nor changes its layer.
    if (!MovablePart) {
        engine::log::Warn(gameObject().name() + ": a drawer without its MovablePart stays shut");
        return;
    }
    props::OnUsed(*this, [this] { PullOut(); });
}

void CupboardPullOut::PullOut() {
    if (MovablePart) {
        // The target is measured from this object, not from the moving part, so the part's own
        // starting offset does not affect where it ends.
        engine::Tweens::DOMove(MovablePart.get(), transform().position() + transform().forward() * _zDistance,
                               _moveZtime);
    }
    props::LeaveInteraction(*this);
}
