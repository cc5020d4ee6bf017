#pragma once
// Parent of the on-screen controls: shows them only in touch mode, and shows, hides and
// re-skins the action button.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ControlView : public engine::Component {
  public:
    static constexpr const char* TypeName = "ControlView";
    static constexpr float FadeDuration = 0.5f;  ///< seconds, game clock
    /// The controls of the loaded scenes, set in Awake; null once destroyed.
    static inline engine::WorldInstance<ControlView> Instance;
    static void Describe(engine::Fields<ControlView>& f) {
        f.Add("_buttonAction", &ControlView::_buttonAction)
            .Add("_keyLabel", &ControlView::_keyLabel)
            .Add("_keysHint", &ControlView::_keysHint);
    }

    void Awake() override { Instance = this; }
    /// In keyboard mode: hides the keys hint at the first move.
    void Update() override;

    /// Shows its children only in touch mode, then the action button (the child named
    /// "ButtonAction" when there is one) in either mode, and wires its click.
    void Initialize();
    /// Fades the action button in (FadeDuration) with `sprite` as its icon, or out for null;
    /// a later call turns a running fade around.
    void UpdateButtonAction(const std::shared_ptr<const engine::Sprite>& sprite);
    void OnButtonAction();
    /// The player's settings: mirrors the controls for the left hand, and rebuilds the input
    /// when the chosen mode differs from the one the level started with.
    void ApplySettings(bool mirrored);
    bool mirrored() const { return _mirrored; }

    engine::Ref<engine::Button> _buttonAction;
    engine::Button* buttonAction() const { return _buttonAction.get(); }
    /// The action button, for controls built in code; Initialize finds it otherwise.
    void SetButtonAction(engine::Button* button) { _buttonAction = button; }
    /// Keyboard mode: the action key's name beside the action button, and a one-line hint of the
    /// keys shown until the player first moves. Both optional.
    void SetKeyboardLabels(engine::Text* keyLabel, engine::Text* keysHint) {
        _keyLabel = keyLabel;
        _keysHint = keysHint;
    }
    bool keysHintShown() const { return _keysHint && _keysHint->gameObject().activeSelf(); }

  private:
    void ShowKeyboardLabels(bool keyboard);
    void Mirror(bool mirrored);

    engine::Ref<engine::Text> _keyLabel;
    engine::Ref<engine::Text> _keysHint;
    engine::Tween _fade;
    int _listener = 0;
    bool _mirrored = false;
};
