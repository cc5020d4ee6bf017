#pragma once
// A button that exists only in the touch mode, registered with the virtual input by its name.

#include <string>

#include "engine/ui/Button.h"
#include "game/input/VirtualButton.h"

class MobileButton : public engine::Button {
  public:
    static constexpr const char* TypeName = "MobileButton";
    static void Describe(engine::Fields<MobileButton>& f) {
        f.Add<bool>("interactable", &MobileButton::interactable)
            .Add<engine::Ref<engine::Graphic>>("targetGraphic", &MobileButton::targetGraphic)
            .Add("_name", &MobileButton::_name);
    }
    /// Registers a virtual button under its name; a click calls the button's callback.
    void Start() override;

  private:
    std::string _name;
    InputSpace::VirtualButtonPtr _button;
};
