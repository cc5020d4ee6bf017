/*
 * At its start, registers a virtual button under the game object's name, or outside touch mode
 * switches the object off.
 */
#include "game/input/MobileButton.h"

#include "game/input/InputSystem.h"

void MobileButton::Start() {
    using namespace InputSpace;
    if (InputSystem::Instance().InputType() == InputType::Mobile) {
        _button = std::make_shared<VirtualButton>(gameObject().name());
        InputSystem::Instance().RegisterButton(_button);
    } else {
        gameObject().SetActive(false);
    }
}
