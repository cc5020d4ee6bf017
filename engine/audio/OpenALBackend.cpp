/*
 * Keeps each voice's parameters and position in a table and mirrors them onto an OpenAL source of
 * its own, mostly through Apply. One-shots borrow a source from a fixed pool and tag it with the
 * voice's number, so later changes to the voice, or its Stop, reach them too. Clips become 16-bit
 * buffers, cached by address until the backend is destroyed. The calls act on the current OpenAL
 * context, which Open sets and later methods don't set again. Advance clears the tags of one-shots
 * that have ended.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

// Positions and directions both go through here, and `out` needs room for three floats: (1, 2, 3)
// becomes (1, 2, -3).
void ToAL(const Vector3& v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

// Works in steps of device, context and sources. Until the backend object exists, each failure has
// to undo the earlier steps by hand; after that the destructor does it.
std::unique_ptr<OpenALBackend> OpenALBackend::Open(const std::string& device, std::string& error) {
    ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!dev) {
        error = device.empty() ? "no default sound device" : "no sound device named '" + device + "'";
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) {
            alcDestroyContext(ctx);
        }
        alcCloseDevice(dev);
        error = "the sound device gave no context";
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> b(new OpenALBackend());
    // The handles are stored before anything else can fail, because the destructor does nothing
    // while `_context` is null.
    b->_device = dev;
    b->_context = ctx;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    b->_voices.Reserve(64);
    b->_oneShots.resize(kOneShotSources);
    for (OneShot& s : b->_oneShots) {
        alGenSources(1, &s.source);
    }
    // OpenAL holds an error until it is read, so one check after the loop covers the whole pool.
    // Sources that weren't made keep the name 0, which the destructor skips.
    if (alGetError() != AL_NO_ERROR) {
        error = "the sound device has no sources to play on";
        return nullptr;  // the destructor releases what was made
    }
    return b;
}

OpenALBackend::~OpenALBackend() {
    if (!_context) {
        return;
    }
    // The deletes below act on the current context, so ours is made current first, whichever one
    // the caller was using.
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(Ctx(_context));
    _voices.ForEach([](int, Voice& v) {
        if (v.source) {
            alDeleteSources(1, &v.source);
        }
    });
    for (OneShot& s : _oneShots) {
        if (s.source) {
            alDeleteSources(1, &s.source);
        }
    }
    // Buffers go after the sources, since OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer.id);
    }
    // A context must not be current when it is destroyed. If ours was the current one, none is
    // left current; otherwise the caller's is put back.
    alcMakeContextCurrent(previous == Ctx(_context) ? nullptr : previous);
    alcDestroyContext(Ctx(_context));
    alcCloseDevice(Dev(_device));
}

unsigned OpenALBackend::alSource(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->source : 0;
}

// Returns the table's number for the new voice, or -1 when OpenAL has no source to give or the
// table has no entry for it.
int OpenALBackend::CreateVoice() {
    ALuint source = 0;
    // Drops an error left by an earlier call, which the check below would otherwise blame on
    // alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return -1;
    }
    const int voice = _voices.Create();
    Voice* v = _voices.Find(voice);
    if (!v) {
        alDeleteSources(1, &source);
        return -1;
    }
    v->source = source;
    // Puts the default parameters on the source, so it matches the stored voice even before the
    // first SetParams. Looping isn't part of Apply and stays at OpenAL's default, off.
    Apply(source, v->params, v->position, 1);
    return voice;
}

void OpenALBackend::ReleaseVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // Stop has to run while the number still finds the voice: it also silences the voice's
    // one-shots and unties them, so none goes on playing under a released number.
    Stop(voice);
    alDeleteSources(1, &v->source);
    _voices.Release(voice);
}

// Writes the parameters that a voice's own source and its one-shots share; looping is left to the
// callers, because a one-shot must not loop. Gain is held to 0..1 after scaling: volume 0.8 with
// scale 1.5 gives 1.2 and is set as 1.
void OpenALBackend::Apply(unsigned source, const VoiceParams& p, const Vector3& position,
                          float volumeScale) const {
    alSourcef(source, AL_GAIN, std::clamp(p.volume * volumeScale, 0.f, 1.f));
    // OpenAL takes no zero pitch; a held sound plays as slowly as it allows.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.f));
    // A sound that isn't spatial is placed relative to the listener at distance zero with no
    // rolloff, so moving the listener doesn't change it.
    alSourcei(source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    ALfloat pos[3] = {0, 0, 0};
    if (p.spatial) {
        ToAL(position, pos);
    }
    alSourcefv(source, AL_POSITION, pos);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // The far distance never falls below the near one: a minimum of 5 with a maximum of 2 sets 5.
    alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, p.spatial ? 1.f : 0.f);
}

void OpenALBackend::SetParams(int voice, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    v->params = params;
    Apply(v->source, params, v->position, 1);
    alSourcei(v->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // One-shots in flight follow the new parameters but keep their own volume scale.
    for (const OneShot& s : _oneShots) {
        if (s.voice == voice) {
            Apply(s.source, params, v->position, s.volumeScale);
        }
    }
}

void OpenALBackend::SetPosition(int voice, const Vector3& position) {
    Voice* v = Find(voice);
    if (!v || !v->params.spatial) {
        return;
    }
    v->position = position;
    ALfloat pos[3];
    ToAL(position, pos);
    alSourcefv(v->source, AL_POSITION, pos);
    for (const OneShot& s : _oneShots) {
        if (s.voice == voice) {
            alSourcefv(s.source, AL_POSITION, pos);
        }
    }
}

// Returns the clip's buffer, converting the samples the first time, or 0 on failure. The address
// is the key, so samples changed after that first call aren't picked up.
unsigned OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        return it->second.id;
    }
    std::vector<std::int16_t> pcm(clip->samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Clamping comes first, so that a sample beyond full scale doesn't overflow 16 bits: 2.0
        // becomes 32767, 0.5 becomes 16384 and -1 becomes -32767.
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip->samples[i], -1.f, 1.f) * 32767.f));
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    // The size is in bytes, two per sample, with both channels counted. OpenAL Soft by default
    // doesn't place stereo buffers in space, so a spatial sound needs a mono clip.
    alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    // Only a filled buffer is cached, so a clip that failed is tried again on its next play.
    _buffers[clip.get()] = Buffer{id, clip};
    return id;
}

void OpenALBackend::Play(int voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // A buffer can't be swapped on a playing source, so the source is stopped and emptied first.
    // This also makes a null or empty clip silence the voice. One-shots aren't touched.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = std::move(clip);
    if (!v->clip || v->clip->frames() == 0) {
        return;
    }
    const unsigned buffer = BufferFor(v->clip);
    if (!buffer) {
        return;
    }
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(v->source);
}

void OpenALBackend::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    alSourceStop(v->source);
    for (OneShot& s : _oneShots) {
        if (s.voice != voice) {
            continue;
        }
        alSourceStop(s.source);
        s.voice = -1;
    }
}

void OpenALBackend::PlayOneShot(int voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip || clip->frames() == 0) {
        return;
    }
    const unsigned buffer = BufferFor(clip);
    if (!buffer) {
        return;
    }
    // A free pool source, else the one nearest its end is cut.
    OneShot* slot = nullptr;
    // Time left is counted in seconds of clip: with 0.5 s left on one source and 0.8 s on another,
    // the first is cut.
    float bestLeft = 1e30f;
    for (OneShot& s : _oneShots) {
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // This goes by the source's state and not its tag, so a finished source can be reused even
        // before Advance has untied it.
        if (state != AL_PLAYING) {
            slot = &s;
            break;
        }
        ALfloat offset = 0;
        alGetSourcef(s.source, AL_SEC_OFFSET, &offset);
        const float left = (s.clip ? s.clip->length() : 0.f) - offset;
        if (left < bestLeft) {
            bestLeft = left;
            slot = &s;
        }
    }
    if (!slot) {
        return;
    }
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);
    // The tag passes to the new voice, so a voice whose one-shot was cut no longer controls this
    // source.
    slot->voice = voice;
    slot->volumeScale = volumeScale;
    slot->clip = std::move(clip);
    Apply(slot->source, v->params, v->position, volumeScale);
    alSourcePlay(slot->source);
}

// True while the voice's own source or one of its one-shots plays; Time looks at the own source
// alone.
bool OpenALBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return true;
    }
    for (const OneShot& s : _oneShots) {
        if (s.voice != voice) {
            continue;
        }
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            return true;
        }
    }
    return false;
}

float OpenALBackend::Time(int voice) const {
    const Voice* v = Find(voice);
    if (!v) {
        return 0;
    }
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        return 0;
    }
    ALfloat offset = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
    return offset;
}

void OpenALBackend::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    ALfloat pos[3];
    ToAL(position, pos);
    alListenerfv(AL_POSITION, pos);
    // OpenAL takes the orientation as six floats in one array, forward first and then up.
    ALfloat orientation[6];
    ToAL(forward, orientation);
    ToAL(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALBackend::SetMasterVolume(float volume) {
    alListenerf(AL_GAIN, std::clamp(volume, 0.f, 1.f));
}

void OpenALBackend::Advance(float) {
    // The device plays in real time; finished one-shots give their source back to the pool.
    for (OneShot& s : _oneShots) {
        // Untied sources are skipped, which saves a query. The clip stays referenced until the
        // slot is used again.
        if (s.voice < 0) {
            continue;
        }
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            s.voice = -1;
        }
    }
}

}  // namespace engine
