#include "game/host/Run.h"

#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/player/PlayerControlSystem.h"

void Run::Start() {
    auto& input = InputSpace::InputSystem::Instance();
    input.SetInputType(input.forcedInputType().value_or(_inputType));
    input.Initialize();
    PlayerControlSystem::Instance().Initialize();
    // The reminder notifications are renewed here once the notification system lands.
    if (ControlView* view = ControlView::Instance.get()) {
        view->Initialize();
    }
}

void Run::Update() {
    InputSpace::InputSystem::Instance().Update();
    PlayerControlSystem::Instance().Update();
}

void Run::LateUpdate() {
    PlayerControlSystem::Instance().LateUpdate();
}

void Run::FixedUpdate() {
    PlayerControlSystem::Instance().FixedUpdate();
}
