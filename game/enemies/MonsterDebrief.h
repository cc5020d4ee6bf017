#pragma once
// What one monster lived through, for the death debrief: its own route and the player's over
// the last minute, every noise it heard (as its hearing test answered) and where it first saw
// the player. Kept by the monster from its own senses; fixed buffers, nothing allocated per frame.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"
#include "game/enemies/NoiseKind.h"

class MonsterDebrief {
  public:
    /// Seconds of route kept, and the spacing of its points (game time).
    static constexpr float RouteSeconds = 60;
    static constexpr float RouteStep = 0.5f;
    static constexpr std::size_t RoutePoints = static_cast<std::size_t>(RouteSeconds / RouteStep);
    static constexpr std::size_t MaxNoises = 128;

    struct Noise {
        NoiseKind kind;
        engine::Vector3 position;  ///< where the noise came from, world space
        double time;               ///< game time it was heard
    };
    struct Sighting {
        engine::Vector3 monster, player;  ///< world positions at the moment of first sight
        double time;
    };

    MonsterDebrief() { _noises.reserve(MaxNoises); }

    /// Once per frame: where both stand and whether the monster sees the player.
    void Frame(double time, const engine::Vector3& monster, const engine::Vector3& player, bool inSight);
    /// The hearing test said yes.
    void Heard(NoiseKind kind, const engine::Vector3& position, double time);
    /// The player died: nothing more is recorded.
    void Freeze() { _frozen = true; }

    /// Oldest first.
    std::vector<engine::Vector3> MonsterRoute() const { return Route(_monsterRoute); }
    std::vector<engine::Vector3> PlayerRoute() const { return Route(_playerRoute); }
    /// In the order heard, oldest first.
    const std::vector<Noise>& Noises() const { return _noises; }
    /// Null until the monster has seen the player.
    const Sighting* FirstSight() const { return _seen ? &_firstSight : nullptr; }
    bool frozen() const { return _frozen; }

  private:
    std::vector<engine::Vector3> Route(const std::array<engine::Vector3, RoutePoints>& ring) const;

    std::array<engine::Vector3, RoutePoints> _monsterRoute{};
    std::array<engine::Vector3, RoutePoints> _playerRoute{};
    std::size_t _next = 0, _count = 0;
    double _nextSample = 0;
    std::vector<Noise> _noises;
    Sighting _firstSight{};
    bool _seen = false;
    bool _frozen = false;
};
