#pragma once
// Keyboard and mouse: the platform's named axes feed the four virtual axes; "e" is the action.

#include "game/input/VirtualInput.h"

namespace InputSpace {

class StandaloneInput : public VirtualInput {
  public:
    static constexpr const char* _horizontalAxisName = "Horizontal";
    static constexpr const char* _verticalAxisName = "Vertical";
    static constexpr const char* _mouseXAxisName = "Mouse X";
    static constexpr const char* _mouseYAxisName = "Mouse Y";
    static constexpr const char* _actionButtonName = "Action";

    StandaloneInput();
    InputSpace::InputType InputType() const override { return InputType::Standalone; }
    void Update() override;

  private:
    /// Keyboard-and-mouse play reports turning and walking to the tutorial as the touch controls do.
    void ReportToTutorial(bool looking);

    VirtualAxisPtr _horizontalAxis, _verticalAxis, _mouseXAxis, _mouseYAxis;
    VirtualButtonPtr _actionButton;
};

}  // namespace InputSpace
