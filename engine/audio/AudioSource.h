#pragma once
// A sound source on an object: a clip with its volume, pitch and loop, flat or positional
// (spatialBlend 0 or 1; from 0.5 up counts as positional), played through the world's
// AudioSystem. Sound follows wall time: a paused game keeps playing its music.
// Tweens fade it through IVolumeTarget.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/serial/Fields.h"
#include "engine/time/TweenTargets.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component, public IVolumeTarget {
  public:
    static constexpr const char* TypeName = "AudioSource";

    static void Describe(Fields<AudioSource>& f) {
        f.Add("clip", &AudioSource::_clip)
            .Add("volume", &AudioSource::_volume)
            .Add("pitch", &AudioSource::_pitch)
            .Add("loop", &AudioSource::_loop)
            .Add("spatialBlend", &AudioSource::_spatialBlend)
            .Add("minDistance", &AudioSource::_minDistance)
            .Add("maxDistance", &AudioSource::_maxDistance)
            .Add("playOnAwake", &AudioSource::_playOnAwake)
            .Add("mute", &AudioSource::_mute)
            .Add("music", &AudioSource::_music);
    }

    // Settings; each takes effect at once, also on a sound already playing.
    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    /// The clip the next Play starts; what plays now goes on until then.
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    float volume() const { return _volume; }
    void SetVolume(float volume) override;  ///< clamped to [0, 1]
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  ///< playback rate; 0 or less holds the sound
    bool loop() const { return _loop; }
    /// Clearing it while the clip plays lets the clip play to its end.
    void SetLoop(bool loop);
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);                  ///< 0 flat, 1 positional
    float minDistance() const { return _minDistance; }  ///< metres
    void SetMinDistance(float metres);
    float maxDistance() const { return _maxDistance; }  ///< metres
    void SetMaxDistance(float metres);
    /// Music follows the music volume setting, every other source the effects volume.
    bool music() const { return _music; }
    void SetMusic(bool music);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    /// Plays the clip when the source is enabled. Off by default: most sources wait for a cue.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    /// Starts the clip from its beginning, cutting what the source played (not its one-shots).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Mixes `clip` over what plays, at volume × volumeScale; the source's clip stays as it is.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// The clip or a one-shot is sounding.
    bool isPlaying() const;
    /// Seconds into the clip; 0 when it is not playing.
    float time() const;

    // IVolumeTarget
    float GetVolume() const override { return _volume; }
    const Object* TweenOwner() const override { return this; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    bool EnsureVoice();
    void PushParams();
    bool spatial() const { return _spatialBlend >= 0.5f; }

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _music = false;
    float _pitch = 1;
    bool _loop = false;
    float _spatialBlend = 0;
    float _minDistance = 1;
    float _maxDistance = 500;
    bool _playOnAwake = false;
    bool _mute = false;

    AudioSystem* _system = nullptr;  // set at creation; the world outlives its components
    int _voice = -1;
    bool _warnedInactive = false;
    bool _warnedNoVoice = false;
};

}  // namespace engine
