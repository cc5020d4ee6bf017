#include "game/input/StandaloneInput.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/input/ControlView.h"
#include "game/settings/GameSettings.h"
#include "game/tutorial/TutorialHelper.h"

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
    // Raw key state: walking stops when the keys are released, as it does when the stick is let go.
    _horizontalAxis->Update(engine::Input::GetAxisRaw(_horizontalAxisName));
    _verticalAxis->Update(engine::Input::GetAxisRaw(_verticalAxisName));
    // A free cursor (the pause panel, a lost focus) points at widgets; only the captured mouse looks.
    const bool looking = !engine::Cursor::visible();
    const SettingsValues& look = GameSettings::Instance().values();
    const float x = engine::Input::GetAxis(_mouseXAxisName) * look.mouseLookX;
    const float y = engine::Input::GetAxis(_mouseYAxisName) * look.mouseLookY * (look.invertY ? -1.f : 1.f);
    _mouseXAxis->Update(looking ? x : 0.f);
    _mouseYAxis->Update(looking ? y : 0.f);
    ReportToTutorial(looking);
    if (engine::Input::GetKeyDown("e") && _actionButton->HasCallback()) {
        _actionButton->OnClick();
    }
}

void StandaloneInput::ReportToTutorial(bool looking) {
    TutorialHelper* tutorial = TutorialHelper::Instance;
    if (!tutorial) {
        return;
    }
    // Mouse look and the movement keys teach the same as the touch controls do.
    if (looking && (_mouseXAxis->Value() != 0 || _mouseYAxis->Value() != 0)) {
        tutorial->OnCharacterRotate();
    }
    if (std::abs(_horizontalAxis->Value()) > 0.1f || std::abs(_verticalAxis->Value()) > 0.1f) {
        tutorial->OnCharacterMove();
    }
}

}  // namespace InputSpace
