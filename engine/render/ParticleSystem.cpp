/*
 * Emits and moves particles held in the first _count slots of _buffer. Awake sizes the buffer and
 * seeds the random stream, Play restarts the emission clock and fires the burst, and Update passes
 * the frame time to Simulate, which ages and moves the living before adding new ones. _emitting
 * covers the emission period, while _playing lasts until the final particle has died, unless Stop
 * ends both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("looping", &ParticleSystem::looping)
        .Add("duration", &ParticleSystem::duration)
        .Add("rate", &ParticleSystem::rate)
        .Add("burst", &ParticleSystem::burst)
        .Add("lifetime", &ParticleSystem::lifetime)
        .Add("speed", &ParticleSystem::speed)
        .Add("spread", &ParticleSystem::spread)
        .Add("size", &ParticleSystem::size)
        .Add("endSize", &ParticleSystem::endSize)
        .Add("color", &ParticleSystem::color)
        .Add("endColor", &ParticleSystem::endColor)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("worldSpace", &ParticleSystem::worldSpace)
        .Add("screenSpace", &ParticleSystem::screenSpace);
}

void ParticleSystem::Awake() {
    // A bad count from content must not become a huge or negative allocation.
    maxParticles = std::clamp(maxParticles, 0, 100000);
    _buffer.resize(static_cast<size_t>(maxParticles));
    // Visual noise has its own stream: repeatable by the world's seed, and adding an effect
    // to a scene does not shift the game's random draws.
    _rng = world().Get<RenderScene>().NextParticleSeed() | 1u;
}

void ParticleSystem::OnEnable() {
    world().Get<RenderScene>().Add(this);
    // A system disabled during play is still marked as playing, so enabling it again resumes
    // without a second burst.
    if (playOnAwake && !_playing) Play();
}

void ParticleSystem::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

void ParticleSystem::Play() {
    // Picks up a maxParticles changed since Awake. Shrinking cuts _count to fit, and resizing may
    // move the buffer, so pointers from particles() must be fetched again.
    if (_buffer.size() != static_cast<size_t>(std::max(0, maxParticles))) {
        _buffer.resize(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
        _count = std::min(_count, static_cast<int>(_buffer.size()));
    }
    // A system that is only waiting for its last particles passes this check and starts a new
    // emission.
    if (_playing && _emitting) return;
    _playing = true;
    _emitting = true;
    _time = 0;
    _emitDebt = 0;
    Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) _count = 0;
}

void ParticleSystem::Emit(int n) {
    // Requests beyond the free room are dropped, not queued.
    for (int i = 0; i < n && _count < static_cast<int>(_buffer.size()); ++i) Spawn();
}

float ParticleSystem::NextRandom() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 7;
    _rng ^= _rng << 17;
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(_rng >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Spawn() {
    // Needs a free slot; Emit checks for one before each call.
    Particle& p = _buffer[static_cast<size_t>(_count++)];
    // A direction inside the cone around +Z: uniform angle around, random tilt up to `spread`.
    const float around = NextRandom() * 6.2831853f;
    const float tilt = NextRandom() * spread * math::Deg2Rad;
    const Vector3 local{std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt)};
    const Transform& t = transform();
    // screenSpace overrides worldSpace, and its velocity ignores the transform's rotation.
    if (worldSpace && !screenSpace) {
        p.position = t.position();
        p.velocity = t.rotation() * local * speed;
    } else if (screenSpace) {
        p.position = t.position();
        p.velocity = local * speed;
    } else {
        p.position = Vector3(0);
        p.velocity = local * speed;
    }
    p.age = 0;
    // The floor keeps the age / lifetime division in Simulate finite.
    p.lifetime = std::max(lifetime, 1e-3f);
    p.size = size;
    p.color = color;
}

void ParticleSystem::Update() {
    Simulate(world().clock().deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (int i = 0; i < _count;) {
        Particle& p = _buffer[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put so that the particle moved into this slot is still processed in this
            // step.
            p = _buffer[static_cast<size_t>(--_count)];  // swap-remove: order does not matter
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float k = p.age / p.lifetime;
        p.size = size + (endSize - size) * k;
        p.color = LerpUnclamped(color, endColor, k);
        ++i;
    }
    if (_emitting) {
        _time += dt;
        // Carries fractions between frames: at rate 10 and dt 0.016 each step adds 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        _emitDebt += std::max(rate, 0.0f) * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        // Emitting after the loop means new particles first age and move on the next step.
        Emit(n);
        if (!looping && _time >= duration) _emitting = false;
    }
    if (_playing && !_emitting && _count == 0) _playing = false;
}

}  // namespace engine
