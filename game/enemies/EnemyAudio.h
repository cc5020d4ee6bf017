#pragma once
// The monster's voice: its own positional sources for breath, growl, laugh and chainsaw
// (sharing one source, so the chainsaw cuts off a laugh) and the hit. None may loop: nothing
// ever stops them, so a looping source is switched to one-shot at creation with a warning.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class EnemyAudio : public engine::Component {
  public:
    static constexpr const char* TypeName = "EnemyAudio";
    static void Describe(engine::Fields<EnemyAudio>& f);

    void Awake() override;

    // True plays, false stops. A source the level leaves unset does nothing.
    void PlayBreath(bool value);
    void PlayGrowl(bool value);
    /// The laugh on the shared source, volume 0.5.
    void PlayLaught(bool value);
    /// The chainsaw on the shared source, volume 0.9.
    void PlayChainsaw(bool value);
    void PlayHit(bool value);

    engine::Ref<engine::AudioSource> _breath;
    engine::Ref<engine::AudioSource> _growl;
    engine::Ref<engine::AudioSource> _laught;
    engine::Ref<engine::AudioSource> _hit;
    std::shared_ptr<const engine::AudioClip> _laughtClip;
    std::shared_ptr<const engine::AudioClip> _chainsawClip;

  private:
    static void PlayOrStop(engine::AudioSource* source, bool value);
};
