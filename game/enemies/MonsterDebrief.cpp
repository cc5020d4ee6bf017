/*
 * Samples both routes into parallel ring buffers and keeps noises in a capped list until frozen.
 * Frame writes both rings at one index, so equal positions in the two routes belong to the same
 * moment. Route unrolls a ring into a new vector.
 */
#include "game/enemies/MonsterDebrief.h"

void MonsterDebrief::Frame(double time, const engine::Vector3& monster, const engine::Vector3& player,
                           bool inSight) {
    if (_frozen) {
        return;
    }
    // Tested ahead of the sampling gate, so a first sight between two samples keeps its exact
    // time.
    if (inSight && !_seen) {
        _seen = true;
        _firstSight = {monster, player, time};
    }
    if (time < _nextSample) {
        return;
    }
    _nextSample = time + RouteStep;
    _monsterRoute[_next] = monster;
    _playerRoute[_next] = player;
    _next = (_next + 1) % RoutePoints;
    if (_count < RoutePoints) {
        ++_count;
    }
}

void MonsterDebrief::Heard(NoiseKind kind, const engine::Vector3& position, double time) {
    if (_frozen) {
        return;
    }
    if (_noises.size() == MaxNoises) {
        _noises.erase(_noises.begin());  // the oldest goes; a minute holds far fewer
    }
    _noises.push_back({kind, position, time});
}

std::vector<engine::Vector3> MonsterDebrief::Route(
    const std::array<engine::Vector3, RoutePoints>& ring) const {
    std::vector<engine::Vector3> out;
    out.reserve(_count);
    // Adding RoutePoints first keeps the unsigned subtraction from wrapping: with 120 points,
    // _next 3 and _count 3 give 0, a full ring gives 3.
    const std::size_t first = (_next + RoutePoints - _count) % RoutePoints;
    for (std::size_t i = 0; i < _count; ++i) {
        out.push_back(ring[(first + i) % RoutePoints]);
    }
    return out;
}
