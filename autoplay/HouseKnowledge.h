#pragma once
// What a player knows of a house from having played it, read from the content when a level
// starts and never copied into the bot: how far its monster sees, how fast it runs and how
// long it roars after a blow (the level's monster tuning), and how high a storey is (from the
// navigation mesh, the house's map).

#include <limits>

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace autoplay {

class HouseKnowledge {
  public:
    /// Learns level `index` (0-based) of the house, with the player standing at `at`.
    void Learn(engine::World& world, int index, const engine::Vector3& at);

    /// Metres of walking the monster sees at, a little more to be safe.
    float sightReach() const { return _sight; }
    /// Metres per second it runs.
    float chaseSpeed() const { return _run; }
    /// Seconds it stands roaring after a blow.
    float rageSeconds() const { return _rage; }
    /// Metres between the house's floors; infinite in a house of one floor.
    float storey() const { return _storey; }
    /// Whether two heights lie on different floors (more than half a storey apart).
    bool OtherFloor(float a, float b) const;
    /// Whether a height lies on the upper floor.
    bool Upstairs(float y) const { return OtherFloor(y, _ground); }
    /// The height of the other floor's walking surface, seen from height `y`.
    float OtherFloorFrom(float y) const { return Upstairs(y) ? _ground : _ground + _storey; }

  private:
    float _sight = 5.5f;
    float _run = 3.5f;
    float _rage = 4;
    float _storey = std::numeric_limits<float>::infinity();
    float _ground = 0;
};

}  // namespace autoplay
