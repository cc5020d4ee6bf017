#pragma once
// Sound output for machines without a device (headless runs, tests): plays nothing but keeps
// exact play state and time from each clip's length and the voice's pitch, advanced by wall
// time, and records the calls it gets for tests to read.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

struct NullAudioCall {
    enum class Kind { Play, Stop, OneShot };
    Kind kind;
    int voice;
    const AudioClip* clip;  ///< for Play and OneShot; compare by address only
    float volume;           ///< the voice's volume (times the scale for a one-shot)
};

class NullAudioBackend final : public AudioBackend {
  public:
    NullAudioBackend();
    std::string_view name() const override { return "null"; }
    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void SetParams(int voice, const VoiceParams& params) override;
    void SetPosition(int voice, const Vector3& position) override;
    void Play(int voice, std::shared_ptr<const AudioClip> clip) override;
    void Stop(int voice) override;
    void PlayOneShot(int voice, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
    bool IsPlaying(int voice) const override;
    float Time(int voice) const override;
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void SetMasterVolume(float volume) override { _master = volume; }
    void Advance(float unscaledDelta) override;

    /// The latest calls, oldest first (the oldest are dropped past a few thousand).
    const std::vector<NullAudioCall>& calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    float masterVolume() const { return _master; }
    const Vector3& listenerPosition() const { return _listener; }
    const VoiceParams* params(int voice) const;
    Vector3 position(int voice) const;

  private:
    struct Voice {
        VoiceParams params;
        Vector3 position{0};
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        bool playing = false;
    };
    struct OneShot {
        int voice;
        std::shared_ptr<const AudioClip> clip;
        double remaining;  // seconds of clip still to play
    };
    Voice* Find(int voice) { return _voices.Find(voice); }
    const Voice* Find(int voice) const { return _voices.Find(voice); }
    void Record(NullAudioCall call);

    VoiceTable<Voice> _voices;
    std::vector<OneShot> _oneShots;
    std::vector<NullAudioCall> _calls;
    Vector3 _listener{0};
    float _master = 1;
};

}  // namespace engine
