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
    void Update() override;

    float StepTime = 0.5f;
    std::vector<std::shared_ptr<const engine::AudioClip>> Audiosteps;
    float footstepNoize = 2;

  private:
    float _stepProgress = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<Character> _character;  // on the same object; none lets every push step
};
