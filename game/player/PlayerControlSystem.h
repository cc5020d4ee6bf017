#pragma once
// The world's driver of the player: feeds the move axes each frame and the look axes after.
// The frame host calls it; a new world starts with no character.

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

class Character;

class PlayerControlSystem final : public engine::WorldSystem {
  public:
    explicit PlayerControlSystem(engine::World&) {}

    /// The player control system of the world running the frame.
    static PlayerControlSystem& Instance();

    /// Finds the character of the loaded scenes, or makes one from "Prefabs/Character".
    void Initialize();
    void Update();
    void LateUpdate();
    void FixedUpdate() {}
    Character* character() const { return _character.get(); }

  private:
    engine::Ref<Character> _character;
};
