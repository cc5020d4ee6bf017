/*
 * Passes focus calls on to one registered component. The target is looked up again through the
 * reference for each call, so a call does nothing when no component is registered or the
 * registered one has been destroyed.
 */
#include "game/interaction/FocusableObject.h"

#include "engine/serial/Fields.h"

void FocusableObject::Describe(engine::Fields<FocusableObject>& f) {
    f.Add("_focusableObject", &FocusableObject::_focusableObject);
}

void FocusableObject::SetFocusableObject(IFocusable* focusable) {
    // Only a component's lifetime can be watched; anything else would dangle.
    _focusableObject = engine::Ref<IFocusable>(focusable, dynamic_cast<engine::Object*>(focusable));
}

void FocusableObject::OnFocus() {
    if (IFocusable* target = _focusableObject.get()) {
        target->OnFocus();
    }
}

void FocusableObject::OnFocusLost() {
    if (IFocusable* target = _focusableObject.get()) {
        target->OnFocusLost();
    }
}
