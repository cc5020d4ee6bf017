#pragma once
// A small CPU particle emitter. Particles live in a buffer allocated once (maxParticles), which
// the renderer reads through particles(); nothing allocates while it plays. Simulated in
// Update on game time, so a paused game freezes them.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Particle.h"
#include "engine/serial/Fields.h"

namespace engine {

class ParticleSystem final : public Component {
  public:
    static constexpr const char* TypeName = "ParticleSystem";

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;  ///< seconds of emission for one non-looping play
    float rate = 10.0f;     ///< particles per second while emitting
    int burst = 0;          ///< particles emitted at once when play starts
    float lifetime = 1.0f;  ///< seconds
    float speed = 1.0f;     ///< units per second, along the transform's forward within the cone
    float spread = 25.0f;   ///< cone half-angle, degrees
    float size = 0.1f;      ///< start size (units, or pixels in screen space)
    float endSize = 0.1f;
    Color color = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    Vector3 gravity{0};  ///< units per second squared
    int maxParticles = 256;
    bool worldSpace = true;    ///< false: particles move with the transform
    bool screenSpace = false;  ///< positions are screen pixels (UI effects)

    static void Describe(Fields<ParticleSystem>& f);

    void Play();
    /// Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _count = 0; }
    /// Emits `count` particles now (up to the free room in the buffer).
    void Emit(int count);

    /// True from Play until Stop, or until a non-looping play has emitted for `duration`
    /// and its last particle died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    /// Playing or still showing particles.
    bool IsAlive() const { return _playing || _count > 0; }
    int particleCount() const { return _count; }
    /// The living particles, [0, particleCount()).
    const Particle* particles() const { return _buffer.data(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Advances the simulation by `dt` seconds (Update calls it with the frame's game delta).
    void Simulate(float dt);

  private:
    float NextRandom();  // [0, 1)
    void Spawn();

    std::vector<Particle> _buffer;
    int _count = 0;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    std::uint64_t _rng = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine
