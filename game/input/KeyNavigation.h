#pragma once
// Keys for the panels that hold the game (the menu and level selection, the loading panel's
// wait, pause, end and death): Up, Down, Left, Right and Tab move a highlight over the buttons
// of the topmost panel, Enter or Space presses the highlighted one. In play the keys walk
// instead. The settings panel reads its own keys.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class Selectable;
class World;
}  // namespace engine

class KeyNavigation final : public engine::WorldSystem {
  public:
    explicit KeyNavigation(engine::World& world) : _world(world) { _candidates.reserve(32); }

    void OnPhase(engine::FramePhase phase) override;

    /// The highlighted widget, or null.
    engine::Selectable* focused() const { return _focused.get(); }
    /// True while a panel holds the game and keys move over its buttons.
    bool Active() const;

  private:
    void Collect();
    void Move(int step);
    void Focus(engine::Selectable* widget);

    engine::World& _world;
    std::vector<engine::Selectable*> _candidates;  // of this key press only
    engine::Ref<engine::Selectable> _focused;
};
