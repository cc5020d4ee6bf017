/*
 * Tracks the pressed state and turns clicks into Button and Toggle notifications, testing
 * interactability when each event arrives.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Effective(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without the interactable test, so a widget switched off while held does not stay
    // pressed.
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
    if (value == _isOn) return;
    _isOn = value;
    ShowGraphic();
    // Called last, so listeners already see the new state and graphic.
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    // Refreshes the graphic even when the value is unchanged.
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

}  // namespace engine
