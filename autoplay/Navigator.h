#pragma once
// The bot's own way through the house: a path over the navigation mesh to where it wants to
// be, followed corner by corner, planned again when the bot strays or stalls.

#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace autoplay {

class Navigator {
  public:
    /// Plans from `from` to the mesh point nearest `to` (world space). False when either end is
    /// off the mesh; a partial path (the end unreachable) counts as planned.
    bool Plan(const engine::Vector3& from, const engine::Vector3& to);
    /// The point to walk toward from `at` now (world space), skipping corners already reached;
    /// false once the path's end is reached or there is no path.
    bool Steer(const engine::Vector3& at, engine::Vector3& toward);
    void Clear();

    bool hasPath() const { return _hasPath; }
    bool complete() const { return _path.status == engine::NavMeshPathStatus::PathComplete; }
    /// The planned end on the mesh (world space).
    engine::Vector3 end() const { return _end; }
    /// Metres left along the path from the corner being walked to.
    float Remaining(const engine::Vector3& at) const;
    /// Where the plan was made for, to tell when the goal has moved.
    engine::Vector3 goal() const { return _goal; }
    /// The planned corners, from where the plan was made to its end (world space).
    const std::vector<engine::Vector3>& corners() const { return _path.corners; }
    /// The index of the corner being walked to.
    size_t next() const { return _next; }

    /// Horizontal distance within which a corner counts as reached, metres.
    static constexpr float CornerRadius = 0.35f;
    /// The nearest mesh point is looked for this far around a goal, metres.
    static constexpr float SampleRadius = 3.0f;

  private:
    engine::NavMeshPath _path;
    size_t _next = 0;
    bool _hasPath = false;
    engine::Vector3 _end{0};
    engine::Vector3 _goal{0};
};

/// Horizontal (x, z) distance, metres.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);

}  // namespace autoplay
