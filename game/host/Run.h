#pragma once
// Frame host of a playable scene: sets up input, the player and the controls when the scene
// starts, then drives input and player control every frame.

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "game/input/InputType.h"

class Run : public engine::Component {
  public:
    static constexpr const char* TypeName = "Run";
    /// Starts ahead of every other component: the touch controls register their axes on their
    /// first frame, into the virtual input made here.
    static constexpr int ExecutionOrder = -1000;
    static void Describe(engine::Fields<Run>& f) { f.Add("_inputType", &Run::_inputType); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    InputSpace::InputType _inputType = InputSpace::InputType::Mobile;
};
