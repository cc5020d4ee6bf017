#pragma once
// Step sounds and the noise the monster hears, every StepTime while the move axes are pushed.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"

class Footsteps : public engine::Component {
  public:
    static constexpr const char* TypeName = "Footsteps";
    static void Describe(engine::Fields<Footsteps>& f) {
        f.Add("StepTime", &Footsteps::StepTime)
            .Add("Audiosteps", &Footsteps::Audiosteps)
            .Add("footstepNoize", &Footsteps::footstepNoize);
    }

    void Awake() override { _audioSource = GetComponent<engine::AudioSource>(); }
    void Update() override;

    float StepTime = 0.5f;
    std::vector<std::shared_ptr<const engine::AudioClip>> Audiosteps;
    float footstepNoize = 2;

  private:
    float _stepProgress = 0;
    engine::Ref<engine::AudioSource> _audioSource;
};
