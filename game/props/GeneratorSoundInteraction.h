#pragma once
// The repaired generator's roar: loud enough for the monster to hear anywhere, and it comes to
// the player, not to the generator.

#include "engine/core/GameObject.h"

class GeneratorSoundInteraction : public engine::Component {
  public:
    static constexpr const char* TypeName = "GeneratorSoundInteraction";
    static constexpr float NoizePower = 100;

    void Start() override;

  private:
    void Roar();
};
