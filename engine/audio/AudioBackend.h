#pragma once
// What the audio service asks of a sound output. Each AudioSource owns one voice (its clip
// channel); one-shots are mixed over a voice and stop with it. Handles are small integers the
// backend hands out; -1 is "none".

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

struct VoiceParams {
    float volume = 1;  ///< gain in [0, 1], mute already applied
    float pitch = 1;   ///< playback rate; 0 or less holds the sound
    bool loop = false;
    bool spatial = false;     ///< positional (world space) or flat
    float minDistance = 1;    ///< metres: full volume inside
    float maxDistance = 500;  ///< metres: no further fall-off beyond
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    /// A new voice, or -1 when the output has no room for one.
    virtual int CreateVoice() = 0;
    virtual void ReleaseVoice(int voice) = 0;
    virtual void SetParams(int voice, const VoiceParams& params) = 0;
    /// World-space position of a spatial voice.
    virtual void SetPosition(int voice, const Vector3& position) = 0;

    /// Starts `clip` from its beginning, cutting what the voice's clip channel played.
    virtual void Play(int voice, std::shared_ptr<const AudioClip> clip) = 0;
    /// Stops the clip and every one-shot of the voice.
    virtual void Stop(int voice) = 0;
    /// Mixes `clip` over the voice at its volume times `volumeScale`.
    virtual void PlayOneShot(int voice, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;
    /// The clip or a one-shot is sounding.
    virtual bool IsPlaying(int voice) const = 0;
    /// Seconds into the clip (0 when stopped).
    virtual float Time(int voice) const = 0;

    /// The listener's world pose (position, forward and up directions).
    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    /// Called once per frame with wall seconds: the null output advances its clocks here.
    virtual void Advance(float unscaledDelta) = 0;
};

}  // namespace engine
