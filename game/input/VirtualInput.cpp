/*
 * Keeps axes and buttons in order of registration and finds them by a linear search. The entries
 * are shared pointers, so a value written by a source is seen at the next read.
 */
#include "game/input/VirtualInput.h"

#include <algorithm>

namespace InputSpace {

void VirtualInput::RegisterAxis(const VirtualAxisPtr& axis) {
    // Keeping nulls out lets GetAxis dereference each entry unchecked.
    if (axis) {
        _axis.push_back(axis);
    }
}

void VirtualInput::UnRegisterAxis(const VirtualAxisPtr& axis) {
    // Compares pointers, not names, so another axis of the same name stays registered.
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
