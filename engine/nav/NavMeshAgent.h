#pragma once
// Walks its object along a path over the navigation mesh: corner to corner at its speed,
// speeding up at its acceleration, turning toward where it goes at its angular speed, and
// stopping once the rest of the path is shorter than its stopping distance.
// Paths are computed at once, so a path is never pending. When the mesh changes under a path
// (an obstacle cuts it, or gives the way back) the agent plans again to the same end.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshQueryFilter.h"
#include "engine/serial/Fields.h"

namespace engine {

class NavMeshAgent final : public Component {
  public:
    static constexpr const char* TypeName = "NavMeshAgent";
    // After every game Update, so that a path set this frame is walked this frame.
    static constexpr int ExecutionOrder = 10000;

    float speed = 3.5f;             ///< metres per second; 0 (or less) stands still
    float acceleration = 8.0f;      ///< metres per second squared; 0 (or less) = at once
    float angularSpeed = 120.0f;    ///< degrees per second about the vertical axis
    float stoppingDistance = 0.0f;  ///< metres of path left at which the agent stops
    float radius = 0.5f;            ///< metres
    float height = 2.0f;            ///< metres
    int areaMask = -1;              ///< areas its paths may cross
    int excludeFlags = 0;           ///< obstacle flags whose floor its paths keep out of
    bool updateRotation = true;     ///< turn the transform toward the heading
    bool isStopped = false;         ///< keeps the path but does not move

    void Awake() override;
    void Update() override;

    /// Follows `path` from where the agent stands; false (old path kept) for an invalid path.
    bool SetPath(const NavMeshPath& path);
    /// Computes and follows a path to `target`; false (old path kept) when none can be made.
    bool SetDestination(const Vector3& target);
    /// A path from the agent's position to `target` into `path`; the agent's own is untouched.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    void ResetPath();
    /// What its paths and placements may cross.
    NavMeshQueryFilter filter() const { return {areaMask, excludeFlags}; }

    /// The current path: the agent's position, then the corners still ahead. Valid until the
    /// next call on this agent.
    const NavMeshPath& path() const;
    bool hasPath() const { return _hasPath; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const {
        return _hasPath ? _corners.status : NavMeshPathStatus::PathInvalid;
    }
    /// False once the last corner is reached, and without a path: nothing is left to walk.
    bool hasCornersAhead() const { return _hasPath && static_cast<size_t>(_next) < _corners.corners.size(); }
    /// Metres along the remaining corners; 0 without a path.
    float remainingDistance() const;
    /// The end of the current path (the agent's position without one).
    Vector3 destination() const;

    /// Moves the agent to the mesh point nearest to `position` and drops its path; false (the
    /// agent stays) when `position` cannot be placed on the mesh.
    bool Warp(const Vector3& position);

    /// World space, metres per second, of the last frame's move.
    Vector3 velocity() const { return _velocity; }
    /// Only the magnitude counts: the agent always moves along its path (zero stops it dead).
    void SetVelocity(const Vector3& v);

    static void Describe(Fields<NavMeshAgent>& f) {
        f.Add("speed", &NavMeshAgent::speed)
            .Add("acceleration", &NavMeshAgent::acceleration)
            .Add("angularSpeed", &NavMeshAgent::angularSpeed)
            .Add("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Add("radius", &NavMeshAgent::radius)
            .Add("height", &NavMeshAgent::height)
            .Add("areaMask", &NavMeshAgent::areaMask)
            .Add("excludeFlags", &NavMeshAgent::excludeFlags)
            .Add("updateRotation", &NavMeshAgent::updateRotation)
            .Add("isStopped", &NavMeshAgent::isStopped);
    }

  private:
    void Stand();
    void PlanAgainIfTheMeshChanged();

    NavMeshPath _corners;  // the path as set; _next is the first corner still ahead
    int _next = 0;
    bool _hasPath = false;
    unsigned _pathVersion = 0;  // the navigation mesh's version the path was planned on
    float _currentSpeed = 0;
    Vector3 _velocity{0};
    mutable NavMeshPath _view;
};

}  // namespace engine
