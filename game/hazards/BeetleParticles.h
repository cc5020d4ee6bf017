#pragma once
// Beetles crawling in over both edges of the view, on the player character.

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/FieldsFwd.h"

class BeetleParticles : public engine::Component {
  public:
    static constexpr const char* TypeName = "BeetleParticles";
    static void Describe(engine::Fields<BeetleParticles>& f);

    /// Plays both sides; a missing side is skipped.
    void Play();
    /// The two sides, as the character template links them.
    void SetSides(engine::ParticleSystem* left, engine::ParticleSystem* right) {
        _leftBeetles = left;
        _rightBeetles = right;
    }

  private:
    engine::Ref<engine::ParticleSystem> _leftBeetles;
    engine::Ref<engine::ParticleSystem> _rightBeetles;
};
