#pragma once
// A ghostly old woman: her voice loops while the player stands near her, and from the second
// level on her presence gives the player's position away to the monster.

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class Granny : public engine::Component {
  public:
    static constexpr const char* TypeName = "Granny";
    static void Describe(engine::Fields<Granny>& f);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Her voice, as the scene links it.
    void SetVoice(engine::AudioSource* source) { _source = source; }

  private:
    engine::Ref<engine::AudioSource> _source;
};
