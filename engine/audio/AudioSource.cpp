/*
 * Turns play calls and settings on a component into calls on the AudioSystem's current backend.
 * The link is _voice: EnsureVoice makes it on the first play, and -1 means there is none. The
 * setters store a field and call PushParams, which does nothing without a voice, so earlier
 * settings arrive once the voice is made. AudioSystem puts _voice back to -1 when it changes
 * backend, and the next play then makes a new one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Awake() {
    _system = &world().Get<AudioSystem>();
    _system->Register(*this);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

// Stops the voice but keeps it, so a source that is enabled again plays on the same one.
void AudioSource::OnDisable() {
    if (_system && _voice >= 0) {
        _system->backend().Stop(_voice);
    }
}

// The voice must be released while _system is still set. Clearing both afterwards leaves later
// calls nothing to reach.
void AudioSource::OnDestroy() {
    if (!_system) {
        return;
    }
    if (_voice >= 0) {
        _system->backend().ReleaseVoice(_voice);
    }
    _voice = -1;
    _system->Unregister(*this);
    _system = nullptr;
}

bool AudioSource::EnsureVoice() {
    if (!_system || !isActiveAndEnabled()) {
        if (!_warnedInactive) {
            _warnedInactive = true;
            log::Warn("AudioSource on '{}' cannot play while it is disabled or inactive",
                      gameObject().name());
        }
        return false;
    }
    if (_voice >= 0) {
        return true;
    }
    _voice = _system->backend().CreateVoice();
    if (_voice < 0) {
        if (!_warnedNoVoice) {
            _warnedNoVoice = true;
            log::Warn("AudioSource on '{}': the sound output has no free voice", gameObject().name());
        }
        return false;
    }
    PushParams();
    // OnPhase sends positions only after LateUpdate, so a sound started earlier in the frame needs
    // its place now.
    if (spatial()) {
        _system->backend().SetPosition(_voice, transform().position());
    }
    return true;
}

void AudioSource::PushParams() {
    if (!_system || _voice < 0) {
        return;
    }
    VoiceParams p;
    // Mute sends volume 0 and leaves the voice playing. Otherwise a volume of 0.5 under a group
    // volume of 0.4 goes out as 0.2; the master volume is set on the backend separately.
    p.volume = _mute ? 0.f : _volume * _system->groupVolume(_music);
    p.pitch = _pitch;
    p.loop = _loop;
    p.spatial = spatial();
    p.minDistance = _minDistance;
    p.maxDistance = _maxDistance;
    _system->backend().SetParams(_voice, p);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    PushParams();
}
void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    PushParams();
}
void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    PushParams();
}
void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.f, 1.f);
    PushParams();
}
void AudioSource::SetMinDistance(float metres) {
    _minDistance = std::max(0.f, metres);
    PushParams();
}
void AudioSource::SetMaxDistance(float metres) {
    _maxDistance = std::max(0.f, metres);
    PushParams();
}
void AudioSource::SetMusic(bool music) {
    _music = music;
    PushParams();
}
void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushParams();
}

void AudioSource::Play() {
    if (!EnsureVoice()) {
        return;
    }
    // The fields may have been written straight from content since the last push.
    PushParams();
    _system->backend().Play(_voice, _clip);
}

void AudioSource::Stop() {
    if (_system && _voice >= 0) {
        _system->backend().Stop(_voice);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    // Tested before EnsureVoice, so that a null clip does not take up a voice.
    if (!clip) {
        log::Warn("AudioSource on '{}': PlayOneShot was given no clip", gameObject().name());
        return;
    }
    if (!EnsureVoice()) {
        return;
    }
    _system->backend().PlayOneShot(_voice, std::move(clip), volumeScale);
}

bool AudioSource::isPlaying() const {
    return _system && _voice >= 0 && _system->backend().IsPlaying(_voice);
}

float AudioSource::time() const {
    return _system && _voice >= 0 ? _system->backend().Time(_voice) : 0.f;
}

}  // namespace engine
