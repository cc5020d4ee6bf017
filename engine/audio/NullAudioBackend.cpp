/*
 * Stands in for a sound device by keeping clocks instead of making sound. Play and PlayOneShot set
 * up state that Advance runs down by wall time scaled by pitch, so IsPlaying and Time change as
 * they would with real playback. Play, Stop and one-shot requests are also logged for inspection.
 * Calls on an unknown voice are ignored or return neutral values.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kCallCap = 4096;
}

NullAudioBackend::NullAudioBackend() {
    _voices.Reserve(64);
    _oneShots.reserve(64);
    _calls.reserve(kCallCap);
}

void NullAudioBackend::Record(NullAudioCall call) {
    // Long headless runs keep only the latest calls; erasing keeps the capacity.
    if (_calls.size() >= kCallCap) {
        // Dropping half at once means the remaining entries are shifted only once per 2048 calls
        // once the log is full, not on each call.
        _calls.erase(_calls.begin(), _calls.begin() + kCallCap / 2);
    }
    _calls.push_back(call);
}

int NullAudioBackend::CreateVoice() {
    return _voices.Create();
}

void NullAudioBackend::ReleaseVoice(int voice) {
    if (Find(voice)) {
        // Stopping first removes the voice's one-shots, which would otherwise stay queued under a
        // released handle. It also logs a Stop call.
        Stop(voice);
        _voices.Release(voice);
    }
}

void NullAudioBackend::SetParams(int voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) {
        v->params = params;
    }
}

void NullAudioBackend::SetPosition(int voice, const Vector3& position) {
    if (Voice* v = Find(voice)) {
        v->position = position;
    }
}

void NullAudioBackend::Play(int voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // Recorded before the move below empties `clip`. The log keeps a bare pointer, which does not
    // keep the clip alive.
    Record({NullAudioCall::Kind::Play, voice, clip.get(), v->params.volume});
    v->clip = std::move(clip);
    v->time = 0;
    // Guarantees that a playing voice has a clip of positive length; Advance relies on this when
    // it reads the clip and takes the remainder by its length.
    v->playing = v->clip && v->clip->length() > 0;
}

void NullAudioBackend::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    Record({NullAudioCall::Kind::Stop, voice, nullptr, v->params.volume});
    v->playing = false;
    v->time = 0;
    std::erase_if(_oneShots, [voice](const OneShot& s) { return s.voice == voice; });
}

void NullAudioBackend::PlayOneShot(int voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) {
        return;
    }
    // Logs the effective gain: volume 0.5 with scale 0.5 is recorded as 0.25.
    Record({NullAudioCall::Kind::OneShot, voice, clip.get(), v->params.volume * volumeScale});
    const double length = clip->length();
    // An empty clip is logged but never counts as sounding.
    if (length > 0) {
        _oneShots.push_back({voice, std::move(clip), length});
    }
}

bool NullAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return false;
    }
    if (v->playing) {
        return true;
    }
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [voice](const OneShot& s) { return s.voice == voice; });
}

float NullAudioBackend::Time(int voice) const {
    const Voice* v = Find(voice);
    // Follows the clip channel only, so a voice with nothing but one-shots sounding reports 0.
    return v && v->playing ? static_cast<float>(v->time) : 0.f;
}

void NullAudioBackend::SetListener(const Vector3& position, const Vector3&, const Vector3&) {
    _listener = position;
}

const VoiceParams* NullAudioBackend::params(int voice) const {
    const Voice* v = Find(voice);
    return v ? &v->params : nullptr;
}

Vector3 NullAudioBackend::position(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : Vector3{0};
}

void NullAudioBackend::Advance(float unscaledDelta) {
    if (!(unscaledDelta > 0)) {
        return;
    }
    _voices.ForEach([unscaledDelta](int, Voice& v) {
        if (!v.playing) {
            return;
        }
        // A pitch of 0 or less freezes the clock while the voice still counts as playing.
        const double rate = std::max(0.f, v.params.pitch);
        const double length = v.clip->length();
        v.time += unscaledDelta * rate;
        // A tiny tolerance so that a clip of N frames' length ends on the Nth frame despite rounding.
        if (v.time + 1e-6 < length) {
            return;
        }
        if (v.params.loop) {
            // Keeps the overshoot: a 2 s clip at 1.5 s advanced by 1 s reaches 2.5 and continues
            // at 0.5.
            v.time = std::fmod(v.time, length);
            // When the tolerance ended the cycle slightly early, the remainder is still almost the
            // full length; it is set to 0 so the cycle does not end twice.
            if (length - v.time < 1e-6) {
                v.time = 0;
            }
        } else {
            v.playing = false;
            v.time = 0;
        }
    });
    for (OneShot& s : _oneShots) {
        const Voice* v = Find(s.voice);
        // Uses the voice's current pitch, so a 0.5 s one-shot at pitch 2 ends after 0.25 s.
        // Looping does not affect one-shots.
        s.remaining -= unscaledDelta * (v ? std::max(0.f, v->params.pitch) : 1.f);
    }
    std::erase_if(_oneShots, [](const OneShot& s) { return s.remaining <= 1e-6; });
}

}  // namespace engine
