#pragma once
// An on/off switch. A click flips it; a change by click or SetIsOn calls onValueChanged with the
// new state. `graphic` (the check mark) is enabled exactly while the toggle is on.

#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    static constexpr const char* TypeName = "Toggle";

    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    static void Describe(Fields<Toggle>& f) {
        f.Add<bool>("interactable", &Toggle::interactable)
            .Add<Ref<Graphic>>("targetGraphic", &Toggle::targetGraphic)
            .Add("graphic", &Toggle::graphic)
            .Add("isOn", &Toggle::_isOn);
    }

    bool isOn() const { return _isOn; }
    /// Changes the state; listeners hear of it only when it changed.
    void SetIsOn(bool value);
    /// Changes the state without telling the listeners.
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { ShowGraphic(); }

  private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace engine
