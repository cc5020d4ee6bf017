/*
 * Keeps axes and buttons in registration order and finds them by exact name, so the earliest of
 * equal names wins. The objects are shared with the sources that write them, so a lookup sees the
 * latest value. MobileInput relies on that order to let the keyboard write over the stick's axes.
 */
#include "game/input/VirtualInput.h"

#include "engine/input/Input.h"
#include "game/input/ControlView.h"

#include <algorithm>

namespace InputSpace {

void VirtualInput::RegisterAxis(const VirtualAxisPtr& axis) {
    // The name lookups dereference each entry unchecked, so null must not get into the list.
    if (axis) {
        _axis.push_back(axis);
    }
}

void VirtualInput::UnRegisterAxis(const VirtualAxisPtr& axis) {
    // Matches the object, not its name: with two axes of one name, removing the first makes
    // GetAxis read the second.
    auto it = std::find(_axis.begin(), _axis.end(), axis);
    if (it != _axis.end()) {
        _axis.erase(it);
    }
}

float VirtualInput::GetAxis(std::string_view name) const {
    for (const auto& a : _axis) {
        if (a->Name() == name) {
            return a->Value();
        }
    }
    return 0.f;
}

void VirtualInput::RegisterButton(const VirtualButtonPtr& button) {
    if (button) {
        _buttons.push_back(button);
    }
}

void VirtualInput::UnRegisterButton(const VirtualButtonPtr& button) {
    auto it = std::find(_buttons.begin(), _buttons.end(), button);
    if (it != _buttons.end()) {
        _buttons.erase(it);
    }
}

VirtualButton* VirtualInput::FindButton(std::string_view name) const {
    for (const auto& b : _buttons) {
        if (b->Name() == name) {
            return b.get();
        }
    }
    return nullptr;
}

}  // namespace InputSpace

namespace InputSpace {

void MobileInput::Update() {
    const float h = engine::Input::GetAxisRaw("Horizontal"), v = engine::Input::GetAxisRaw("Vertical");
    const bool keys = h != 0 || v != 0;
    // _keysWalk remembers whether keys were down at the last update, which gives one more pass
    // after release. For h of 1, 1, 0, 0 the axis gets 1, 1, 0 and is then left to the stick.
    if (keys || _keysWalk) {
        // The first axis of each name is the one read, the stick's; released keys give it back at 0.
        bool horizontal = false, vertical = false;
        for (const VirtualAxisPtr& axis : _axis) {
            if (!horizontal && axis->Name() == "Horizontal") {
                axis->Update(h);
                horizontal = true;
            } else if (!vertical && axis->Name() == "Vertical") {
                axis->Update(v);
                vertical = true;
            }
        }
        _keysWalk = keys;
    }
    if (engine::Input::GetKeyDown("e")) {
        if (ControlView* view = ControlView::Instance.get()) {
            view->OnButtonAction();
        }
    }
}

}  // namespace InputSpace
