#pragma once
// Step sounds and the noise the monster hears, every StepTime while the move axes are pushed
// and the character may walk.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/serial/Fields.h"

class Character;

/// The step sounds of one floor finish, known by the floor's material.
struct SurfaceSteps {
    static void Describe(engine::Fields<SurfaceSteps>& f) {
        f.Add("Material", &SurfaceSteps::Material).Add("Audiosteps", &SurfaceSteps::Audiosteps);
    }
    std::shared_ptr<const engine::Material> Material;
    std::vector<std::shared_ptr<const engine::AudioClip>> Audiosteps;
};

class Footsteps : public engine::Component {
  public:
    static constexpr const char* TypeName = "Footsteps";
    static void Describe(engine::Fields<Footsteps>& f) {
        f.Add("StepTime", &Footsteps::StepTime)
            .Add("Audiosteps", &Footsteps::Audiosteps)
            .Add("footstepNoize", &Footsteps::footstepNoize)
            .Add("Surfaces", &Footsteps::Surfaces);
    }

    void Awake() override;
    /// Counts game seconds while the move axes are pushed and the player may walk; each
    /// StepTime plays a random step and, except in ghost mode, makes a noise the monsters hear.
    void Update() override;

    /// The step sounds one is picked from; none: silent steps that still make noise.
    void SetSteps(std::vector<std::shared_ptr<const engine::AudioClip>> steps) {
        Audiosteps = std::move(steps);
    }
    /// The step sounds of the floor under the player: its surface's, else Audiosteps.
    const std::vector<std::shared_ptr<const engine::AudioClip>>& StepsUnderfoot() const;

  private:
    float StepTime = 0.5f;  // seconds between steps
    std::vector<std::shared_ptr<const engine::AudioClip>> Audiosteps;
    float footstepNoize = 2;             // power of a step's noise
    std::vector<SurfaceSteps> Surfaces;  // floors that sound other than Audiosteps

    float _stepProgress = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<Character> _character;  // on the same object; none lets every push step
};
