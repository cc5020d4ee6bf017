/*
 * Keeps one output backend and plain pointers to a world's sources and listeners, and feeds the
 * backend as frames pass. Sources join in Awake and leave in OnDestroy; listeners come and go as
 * they are enabled and disabled. The constructor installs a backend at once, which is why the
 * other methods use it without a null check. OnPhase advances the sound at PlatformInput and sends
 * positions at AfterLateUpdate.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : _world(world) {
    _sources.reserve(128);
    _listeners.reserve(4);
    SwitchTo(std::make_unique<NullAudioBackend>());
}

AudioSystem::~AudioSystem() {
    // Components outlive nothing here (scenes go first), but a source left behind must not
    // reach a freed backend.
    for (AudioSource* s : _sources) {
        s->_voice = -1;
        s->_system = nullptr;
    }
}

void AudioSystem::SwitchTo(std::unique_ptr<AudioBackend> backend) {
    // Voices belong to the old output: sources make new ones on their next play.
    for (AudioSource* s : _sources) {
        s->_voice = -1;
    }
    _backend = std::move(backend);
    // Becomes null for another backend type; UseOpenAL and UseNull read it to tell whether the
    // null output is in use.
    _null = dynamic_cast<NullAudioBackend*>(_backend.get());
    // The new backend has not seen the volume set earlier, so it is sent again.
    _backend->SetMasterVolume(_master);
}

bool AudioSystem::UseOpenAL(const std::string& device) {
    // One device at a time: the old output goes before the new one opens.
    if (!_null) {
        SwitchTo(std::make_unique<NullAudioBackend>());
    }
    std::string error;
    auto openal = OpenALBackend::Open(device, error);
    if (!openal) {
        if (!_warnedNoDevice) {
            _warnedNoDevice = true;
            log::Warn("audio: {}; the game plays without sound", error);
        }
        return false;
    }
    log::Info("audio: playing through OpenAL{}", device.empty() ? "" : " on '" + device + "'");
    SwitchTo(std::move(openal));
    return true;
}

void AudioSystem::UseNull() {
    if (!_null) {
        SwitchTo(std::make_unique<NullAudioBackend>());
    }
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.f, 1.f);
    _backend->SetMasterVolume(_master);
}

void AudioSystem::SetGroupVolumes(float music, float effects) {
    _music = std::clamp(music, 0.f, 1.f);
    _effects = std::clamp(effects, 0.f, 1.f);
    for (AudioSource* source : _sources) {
        // The group volume is multiplied in by PushParams, so each source has to send its volume
        // again for the change to be heard.
        source->PushParams();
    }
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::PlatformInput) {
        // Wall time, not game time: a paused game keeps its music.
        _backend->Advance(_world.clock().unscaledDeltaTime);
        return;
    }
    if (phase != FramePhase::AfterLateUpdate) {
        return;
    }
    for (AudioSource* s : _sources) {
        if (s->_voice < 0 || !s->spatial() || s->IsDestroyed()) {
            continue;
        }
        _backend->SetPosition(s->_voice, s->transform().position());
    }
    // AddListener appends, so walking backwards meets the latest enabled listener first. With A
    // enabled and then B, B is used; once B is disabled or destroyed, A takes over.
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
        AudioListener* l = *it;
        if (l->IsDestroyed()) {
            continue;
        }
        const Transform& t = l->transform();
        _backend->SetListener(t.position(), t.forward(), t.up());
        break;
    }
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) {
        _sources.push_back(&source);
    }
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first prevents duplicates and moves a listener that is added again to the end,
    // where it wins.
    RemoveListener(listener);
    _listeners.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(_listeners, &listener);
}

void AudioListener::OnEnable() {
    world().Get<AudioSystem>().AddListener(*this);
}

void AudioListener::OnDisable() {
    // Disabling a listener in a world that has no AudioSystem does nothing.
    if (auto* s = world().Find<AudioSystem>()) {
        s->RemoveListener(*this);
    }
}

}  // namespace engine
