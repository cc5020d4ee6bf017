#pragma once
// Step sounds and the noise the monster hears, every StepTime while the move axes are pushed
// and the character may walk.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"

class Character;

class Footsteps : public engine::Component {
  public:
    static constexpr const char* TypeName = "Footsteps";
    static void Describe(engine::Fields<Footsteps>& f) {
        f.Add("StepTime", &Footsteps::StepTime)
            .Add("Audiosteps", &Footsteps::Audiosteps)
            .Add("footstepNoize", &Footsteps::footstepNoize);
    }

    void Awake() override;
    /// Counts game seconds while the move axes are pushed and the player may walk; each
    /// StepTime plays a random step and, except in ghost mode, makes a noise the monsters hear.
    void Update() override;

    /// The step sounds one is picked from; none: silent steps that still make noise.
    void SetSteps(std::vector<std::shared_ptr<const engine::AudioClip>> steps) {
        Audiosteps = std::move(steps);
    }

  private:
    float StepTime = 0.5f;  // seconds between steps
    std::vector<std::shared_ptr<const engine::AudioClip>> Audiosteps;
    float footstepNoize = 2;  // power of a step's noise

    float _stepProgress = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<Character> _character;  // on the same object; none lets every push step
};
