/*
 * Stands between game code and the current world's virtual input. Initialize builds the source for
 * the stored type; from then on registrations, updates and axis reads go to it.
 */
#include "game/input/InputSystem.h"

#include "engine/core/World.h"
#include "game/input/StandaloneInput.h"

namespace InputSpace {

InputSystem& InputSystem::Instance() {
    return engine::World::Current().Get<InputSystem>();
}

void InputSystem::Initialize() {
    _blocked = false;
    if (_inputType == InputType::Standalone) {
        _virtualInput = std::make_unique<StandaloneInput>();
    } else {
        // This source starts without axes; touch controls add theirs in Start, which must
        // therefore run after this.
        _virtualInput = std::make_unique<MobileInput>();
    }
}

void InputSystem::Update() {
    if (_virtualInput && !_blocked) {
        _virtualInput->Update();
    }
}

void InputSystem::RegisterAxis(const VirtualAxisPtr& axis) {
    if (_virtualInput) {
        _virtualInput->RegisterAxis(axis);
    }
}

void InputSystem::UnRegisterAxis(const VirtualAxisPtr& axis) {
    if (_virtualInput) {
        _virtualInput->UnRegisterAxis(axis);
    }
}

void InputSystem::RegisterButton(const VirtualButtonPtr& button) {
    if (_virtualInput) {
        _virtualInput->RegisterButton(button);
    }
}

float InputSystem::GetAxis(std::string_view axisName) const {
    // A block only masks the result: the axes keep whatever was last written to them.
    return _virtualInput && !_blocked ? _virtualInput->GetAxis(axisName) : 0.f;
}

}  // namespace InputSpace
