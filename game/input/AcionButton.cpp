/*
 * Hands the button's pointer events on to a touch pad, when one is set, so that the pad's look
 * axes react to them.
 */
#include "game/input/AcionButton.h"

#include "engine/ui/PointerEventData.h"

void AcionButton::OnPointerDown(engine::PointerEventData& e) {
    _last = &e;
    if (_touchPad) {
        _touchPad->OnPointerDown(e);
    }
}

void AcionButton::OnPointerUp(engine::PointerEventData& e) {
    if (_touchPad) {
        _touchPad->OnPointerUp(e);
    }
}

void AcionButton::OnDrag(engine::PointerEventData& e) {
    if (_touchPad) {
        _touchPad->OnDrag(e);
    }
}

void AcionButton::OnEndDrag(engine::PointerEventData& e) {
    if (_touchPad) {
        _touchPad->OnPointerUp(e);
    }
}

void AcionButton::OnDisable() {
    if (!_touchPad) {
        return;
    }
    // A button switched off in mid-press still releases the pad, which zeroes its axes; the blank
    // record serves when no press came before.
    engine::PointerEventData released;
    _touchPad->OnPointerUp(_last ? *_last : released);
}
