#pragma once
// The level's non-positional sounds: ambient and chase music, breathing, pain and short cues.
// Every operation is fire-and-forget; a source or clip the level leaves unset plays nothing.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tween.h"

class SoundManager : public engine::Component {
  public:
    static constexpr const char* TypeName = "SoundManager";
    static inline engine::WorldInstance<SoundManager> Instance;
    static void Describe(engine::Fields<SoundManager>& f);

    void Awake() override { Instance = this; }

    void PlayChaseSound();
    void StopChaseSound();
    void PlayQuestSound();
    void PlayInsectsSound();
    void PlayPain();
    void PlayItemSound();
    void PlayThunderSound();
    void PlayGrowlSound();
    void PlayCupboardHide();
    void PlayBedHide();
    void PlayBreathSound(bool value);
    void PlayHideSound(bool value);

    bool isAggro() const { return _isAggro; }

    engine::Ref<engine::AudioSource> _singleAudioSource;
    engine::Ref<engine::AudioSource> _painAudioSource;
    engine::Ref<engine::AudioSource> _chaseAudioSource;
    engine::Ref<engine::AudioSource> _ambientAudioSource;
    engine::Ref<engine::AudioSource> _itemAudioSource;
    engine::Ref<engine::AudioSource> _thunderAudioSource;
    engine::Ref<engine::AudioSource> _breathAudioSource;
    engine::Ref<engine::AudioSource> _breathHideAudioSource;
    float _chaseVolume = 0.2f;
    float _ambientVolume = 0.3f;
    float _questVolume = 0.2f;
    std::shared_ptr<const engine::AudioClip> _aggroSound;
    std::shared_ptr<const engine::AudioClip> _questSound;
    std::shared_ptr<const engine::AudioClip> _cupboardHideSound;
    std::shared_ptr<const engine::AudioClip> _bedHideSound;
    std::shared_ptr<const engine::AudioClip> _thunderSound;
    std::shared_ptr<const engine::AudioClip> _growlSound;
    std::shared_ptr<const engine::AudioClip> _insectsSound;

  private:
    /// Sets volume and clip, then plays from the start.
    static void PlayOn(engine::AudioSource* source, float volume,
                       const std::shared_ptr<const engine::AudioClip>& clip);
    /// Sets the volume, then mixes the clip over what the source plays.
    static void PlayOnceOn(engine::AudioSource* source, float volume,
                           const std::shared_ptr<const engine::AudioClip>& clip);

    static void PlayOrStop(engine::AudioSource* source, bool play);
    /// Fades `source` to `volume` over `duration` s of game time, ending any fade running on it.
    static engine::Tween FadeVolume(engine::AudioSource* source, float volume, float duration);

    bool _isAggro = false;
};
