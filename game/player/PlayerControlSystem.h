#pragma once
// Process-wide driver of the player: feeds the move axes each frame and the look axes after.

#include "engine/core/Ref.h"

class Character;

class PlayerControlSystem {
  public:
    static PlayerControlSystem& Instance();

    /// Finds the character of the loaded scenes, or makes one from "Prefabs/Character".
    void Initialize();
    void Update();
    void LateUpdate();
    void FixedUpdate() {}
    Character* character() const { return _character.get(); }

  private:
    PlayerControlSystem() = default;
    engine::Ref<Character> _character;
};
