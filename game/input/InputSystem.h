#pragma once
// The world's owner of the virtual input; game code reads the named axes through it. Each
// world starts with no virtual input and no forced mode.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "game/input/VirtualInput.h"

namespace InputSpace {

class InputSystem final : public engine::WorldSystem {
  public:
    explicit InputSystem(engine::World&) {}

    /// The input system of the world running the frame.
    static InputSystem& Instance();

    /// The mode the next Initialize builds for (the scene's, or the forced one); Standalone
    /// in a new world.
    InputSpace::InputType InputType() const { return _inputType; }
    void SetInputType(InputSpace::InputType type) { _inputType = type; }
    /// A mode chosen by the player's settings (the app's --input); the frame host prefers it
    /// to the scene's own. nullopt: the scene decides.
    void SetForcedInputType(std::optional<InputSpace::InputType> type) { _forcedInputType = type; }
    std::optional<InputSpace::InputType> forcedInputType() const { return _forcedInputType; }
    /// A fresh virtual input: keyboard and mouse when the stored type is Standalone, else
    /// touch. Every axis and button registered before is dropped.
    void Initialize();
    /// Once per frame (the frame host's Update): the keyboard source reads its keys here.
    void Update();
    /// While blocked the virtual input reads no keys or axes (a full-screen panel that ends the
    /// level is up). Initialize, run by each new scene's frame host, lifts the block.
    void SetBlocked(bool blocked) { _blocked = blocked; }
    bool blocked() const { return _blocked; }

    /// Axes and buttons go to the current virtual input; before Initialize they are dropped.
    void RegisterAxis(const VirtualAxisPtr& axis);
    void UnRegisterAxis(const VirtualAxisPtr& axis);
    void RegisterButton(const VirtualButtonPtr& button);
    /// The named axis now: "Horizontal" / "Vertical" in -1..1 (right / forward), "Mouse X" /
    /// "Mouse Y" in degrees of look this frame. 0 for an unknown name or before Initialize.
    float GetAxis(std::string_view axisName) const;
    /// Null before Initialize; replaced (and the old one freed) by each Initialize.
    VirtualInput* virtualInput() const { return _virtualInput.get(); }

  private:
    InputSpace::InputType _inputType = InputType::Standalone;
    std::optional<InputSpace::InputType> _forcedInputType;
    std::unique_ptr<VirtualInput> _virtualInput;
    bool _blocked = false;
};

}  // namespace InputSpace
