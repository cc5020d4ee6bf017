/*
 * Registers this folder's component types with the registry that the caller passes in. Each
 * carries a TypeName and a Describe, and a new type needs a line of its own here.
 */
#include "game/input/InputRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/input/AcionButton.h"
#include "game/input/ControlView.h"
#include "game/input/GameButton.h"
#include "game/input/Joystick.h"
#include "game/input/MobileButton.h"
#include "game/input/TouchPad.h"

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<InputSpace::Joystick>();
    registry.Register<InputSpace::TouchPad>();
    registry.Register<AcionButton>();
    registry.Register<MobileButton>();
    registry.Register<GameButton>();
    registry.Register<ControlView>();
}
