/*
 * Passes the engine's callbacks on to the input and player control systems, which hold the state;
 * this component keeps only the input type.
 */
#include "game/host/Run.h"

#include "engine/core/World.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/input/KeyNavigation.h"
#include "game/player/PlayerControlSystem.h"
#include "game/services/NotificationSystem.h"

void Run::Start() {
    world().Get<KeyNavigation>();  // the pause, end and death panels answer keys
    auto& input = InputSpace::InputSystem::Instance();
    // A forced input type wins over the component's own, and it is set before Initialize runs.
    input.SetInputType(input.forcedInputType().value_or(_inputType));
    input.Initialize();
    PlayerControlSystem::Instance().Initialize();
    NotificationSystem::Instance().Initialize();
    if (ControlView* view = ControlView::Instance.get()) {
        view->Initialize();
    }
    NotificationSystem::Instance().RenewReminders();
}

void Run::Update() {
    // Input updates first, so player control runs after this frame's input.
    InputSpace::InputSystem::Instance().Update();
    PlayerControlSystem::Instance().Update();
}

void Run::LateUpdate() {
    PlayerControlSystem::Instance().LateUpdate();
}

void Run::FixedUpdate() {
    PlayerControlSystem::Instance().FixedUpdate();
}
