#pragma once
// Binds a button's click to a component's operation; the call is skipped once the component is
// gone, so a button that outlives its panel never calls into a dead object.

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

template <class T>
void BindClick(engine::Button* button, T* self, void (T::*action)()) {
    if (!button) {
        return;
    }
    engine::Ref<T> ref(self);
    button->onClick.AddListener([ref, action] {
        if (T* t = ref.get()) {
            (t->*action)();
        }
    });
}
