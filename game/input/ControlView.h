#pragma once
// Parent of the on-screen controls: shows them only in touch mode, and shows, hides and
// re-skins the action button.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"

class ControlView : public engine::Component {
  public:
    static constexpr const char* TypeName = "ControlView";
    static constexpr float FadeDuration = 0.5f;
    static inline engine::Ref<ControlView> Instance;
    static void Describe(engine::Fields<ControlView>& f) {
        f.Add("_buttonAction", &ControlView::_buttonAction);
    }

    void Awake() override { Instance = this; }

    void Initialize();
    /// Shows the action button with `sprite` as its icon, or hides it for null.
    void UpdateButtonAction(const std::shared_ptr<const engine::Sprite>& sprite);
    void OnButtonAction();

    engine::Ref<engine::Button> _buttonAction;

  private:
    engine::Tween _fade;
    int _listener = 0;
};
