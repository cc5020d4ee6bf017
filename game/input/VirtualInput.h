#pragma once
// Registered axes and buttons, looked up by name. Sources register their axes and write them.

#include <string>
#include <string_view>
#include <vector>

#include "game/input/InputType.h"
#include "game/input/VirtualAxis.h"
#include "game/input/VirtualButton.h"

namespace engine {
struct Sprite;
}

namespace InputSpace {

class VirtualInput {
  public:
    virtual ~VirtualInput() = default;
    virtual InputSpace::InputType InputType() const { return InputType::Standalone; }
    virtual void Update() {}

    void RegisterAxis(const VirtualAxisPtr& axis);
    /// Removes the first occurrence; nothing when absent.
    void UnRegisterAxis(const VirtualAxisPtr& axis);
    /// The first registered axis with exactly this name; 0 when none.
    float GetAxis(std::string_view name) const;
    void RegisterButton(const VirtualButtonPtr& button);
    void UnRegisterButton(const VirtualButtonPtr& button);
    /// The first registered button with this name, or null.
    VirtualButton* FindButton(std::string_view name) const;
    void SetActiveButton(std::string_view /*buttonName*/, const engine::Sprite* /*sprite*/) {}

  protected:
    std::vector<VirtualAxisPtr> _axis;
    std::vector<VirtualButtonPtr> _buttons;
};

class MobileInput : public VirtualInput {
  public:
    InputSpace::InputType InputType() const override { return InputType::Mobile; }
    /// A touch screen with a keyboard: the movement keys walk (over the stick while held) and
    /// "e" presses the action button, as in keyboard mode.
    void Update() override;

  private:
    bool _keysWalk = false;
};

}  // namespace InputSpace
