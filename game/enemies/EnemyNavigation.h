#pragma once
// Wraps the monster's navigation agent: plans paths to points that may lie off the walkable
// surface, measures walking distances along path corners, tells the states whether the
// monster has arrived, may strike or should still chase, picks patrol points and turns the
// monster toward a target. Queries write into a path kept for the monster's lifetime, so the
// per-frame distance to the player allocates nothing.

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshPath.h"

class EnemyData;
class EnemyPoints;

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace Assets::Scripts::Enemies {

class EnemyNavigation {
  public:
    /// `data` must outlive the navigation (the monster owns both); the points may be null.
    EnemyNavigation(engine::Ref<EnemyPoints> enemyPoints, engine::NavMeshAgent& meshAgent,
                    const EnemyData& data);

    /// Plans to the walkable point nearest `destination` and sets it as the agent's path;
    /// false (the agent keeps its old path) when no path is found.
    bool CreatePath(const engine::Vector3& destination);
    /// A patrol point more than about 2.24 m from the monster (the 10th draw when none is).
    engine::Vector3 GetRandomPoint() const;
    /// Refreshes the walking distance to the player; keeps the last value without a live player.
    void UpdatePositionToPlayer();
    /// Metres of walking path to the player as of the last refresh; 100 before the first.
    float GetDistanceToPlayer() const { return _distanceToPlayer; }
    /// Metres of walking path to the walkable point nearest `position`; 0 when there is no path.
    /// The agent's own path is not touched.
    float GetDistanceToPosition(const engine::Vector3& position);
    /// Metres along the agent's current path.
    float GetRemainingDistance() const;
    /// Arrived: remaining distance below the stopping distance, or no corner left ahead.
    bool IsReachDestination() const;
    /// Remaining distance below AttackDistance on a path that reaches its end, none pending.
    bool IsReachAttackDistance() const;
    /// A path is pending, or the player is nearer than ChaseDistance.
    bool IsChaseDistance() const;
    /// Turns the monster about the vertical axis toward `target`; no turn when it stands on it.
    void LookAt(const engine::Transform& target);
    /// Metres of path left at which the agent stops.
    void SetStoppingDistance(float distance);

  private:
    /// The walkable point nearest `destination`: within 2 m, else on the nearest edge, else
    /// (with the warning) the destination itself.
    engine::Vector3 NearestWalkable(const engine::Vector3& destination) const;
    static float PathLength(const engine::NavMeshPath& path);
    /// `_path` is the walking path from where the agent stands to `target` on today's mesh.
    bool IsLastMeasure(const engine::NavMeshAgent& agent, const engine::Vector3& target) const;

    engine::Ref<EnemyPoints> _enemyPoints;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    const EnemyData& _data;
    float _distanceToPlayer = 100;
    engine::NavMeshPath _path;  // reused by every query
    // What _path last measured (GetDistanceToPosition), so a plan to the same point reuses it.
    bool _measured = false;
    engine::Vector3 _measuredFrom{0};
    engine::Vector3 _measuredTo{0};
    unsigned _measuredMesh = 0;
    float _measuredLength = 0;
};

}  // namespace Assets::Scripts::Enemies
