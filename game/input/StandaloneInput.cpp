#include "game/input/StandaloneInput.h"

#include "engine/input/Input.h"
#include "game/input/ControlView.h"

namespace InputSpace {

StandaloneInput::StandaloneInput() {
    _horizontalAxis = std::make_shared<VirtualAxis>(_horizontalAxisName);
    RegisterAxis(_horizontalAxis);
    _verticalAxis = std::make_shared<VirtualAxis>(_verticalAxisName);
    RegisterAxis(_verticalAxis);
    _mouseXAxis = std::make_shared<VirtualAxis>(_mouseXAxisName);
    RegisterAxis(_mouseXAxis);
    _mouseYAxis = std::make_shared<VirtualAxis>(_mouseYAxisName);
    RegisterAxis(_mouseYAxis);
    _actionButton = std::make_shared<VirtualButton>(_actionButtonName);
    _actionButton->Subscribe([] {
        if (ControlView* view = ControlView::Instance.get()) {
            view->OnButtonAction();
        }
    });
    RegisterButton(_actionButton);
    engine::Cursor::SetVisible(false);
}

void StandaloneInput::Update() {
    _horizontalAxis->Update(engine::Input::GetAxis(_horizontalAxisName));
    _verticalAxis->Update(engine::Input::GetAxis(_verticalAxisName));
    // A free cursor (the pause panel, a lost focus) points at widgets; only the captured mouse looks.
    const bool looking = !engine::Cursor::visible();
    _mouseXAxis->Update(looking ? engine::Input::GetAxis(_mouseXAxisName) : 0.f);
    _mouseYAxis->Update(looking ? engine::Input::GetAxis(_mouseYAxisName) : 0.f);
    if (engine::Input::GetKeyDown("e") && _actionButton->HasCallback()) {
        _actionButton->OnClick();
    }
}

}  // namespace InputSpace
