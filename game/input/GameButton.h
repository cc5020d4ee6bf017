#pragma once
// A button whose press and click behave exactly as the standard button's.

#include "engine/ui/Button.h"

class GameButton : public engine::Button {
  public:
    static constexpr const char* TypeName = "GameButton";
    static void Describe(engine::Fields<GameButton>& f) {
        f.Add<bool>("interactable", &GameButton::interactable)
            .Add<engine::Ref<engine::Graphic>>("targetGraphic", &GameButton::targetGraphic);
    }
};
