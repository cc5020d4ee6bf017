#include "game/enemies/EnemyNavigation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyPoints.h"
#include "game/player/Character.h"

namespace Assets::Scripts::Enemies {

namespace {
constexpr float kSampleRadius = 2;
constexpr int kPatrolDraws = 10;
constexpr float kMinPatrolSqrDistance = 5;
}  // namespace

EnemyNavigation::EnemyNavigation(engine::Ref<EnemyPoints> enemyPoints, engine::NavMeshAgent& meshAgent,
                                 const EnemyData& data)
    : _enemyPoints(std::move(enemyPoints)), _navMeshAgent(&meshAgent), _data(data) {}

engine::Vector3 EnemyNavigation::NearestWalkable(const engine::Vector3& destination) const {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent) {
        return destination;
    }
    engine::NavMeshSystem& nav = agent->world().Get<engine::NavMeshSystem>();
    engine::NavMeshHit hit;
    if (nav.SamplePosition(destination, hit, kSampleRadius, agent->filter())) {
        return hit.position;
    }
    if (nav.FindClosestEdge(destination, hit, agent->filter())) {
        return hit.position;
    }
    engine::log::Warn("Не смог найти путь от {} до {}", engine::math::ToString(agent->transform().position()),
                      engine::math::ToString(destination));
    return destination;
}

bool EnemyNavigation::CreatePath(const engine::Vector3& destination) {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent) {
        return false;
    }
    const engine::Vector3 target = NearestWalkable(destination);
    // A chase measures the walking distance to the player and then plans to the same point
    // from the same spot in the same frame: the path just measured is that plan.
    if (!IsLastMeasure(*agent, target)) {
        // The search overwrites _path, so the old measurement must be dropped first, even if the
        // search then fails. It stays dropped after a successful plan, because no length is
        // computed here.
        _measured = false;
        if (!agent->CalculatePath(target, _path)) {
            return false;
        }
    }
    return agent->SetPath(_path);
}

// Positions are compared exactly: the slightest move of the agent or the target forces a new
// search. The mesh version is part of the key because a changed mesh can alter the path between
// unmoved points.
bool EnemyNavigation::IsLastMeasure(const engine::NavMeshAgent& agent, const engine::Vector3& target) const {
    return _measured && target == _measuredTo && agent.transform().position() == _measuredFrom &&
           agent.world().Get<engine::NavMeshSystem>().version() == _measuredMesh;
}

engine::Vector3 EnemyNavigation::GetRandomPoint() const {
    const EnemyPoints* points = _enemyPoints.get();
    const engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!points || !agent) {
        return engine::Vector3(0);
    }
    const engine::Vector3 at = agent->transform().position();
    engine::Vector3 point(0);
    // The number of draws is bounded so that a level whose points all lie close by cannot hang the
    // loop. Squared distances avoid a root: an offset of (2, 0, 1) gives 5 and is drawn again, (2,
    // 0, 2) gives 8 and is taken.
    for (int i = 0; i < kPatrolDraws; ++i) {
        point = points->GetRandomPoint();
        const engine::Vector3 d = point - at;
        if (glm::dot(d, d) > kMinPatrolSqrDistance) {
            return point;
        }
    }
    return point;
}

void EnemyNavigation::UpdatePositionToPlayer() {
    // Without a live player the last distance stands (a destroyed player reads null).
    if (Character* player = Character::Instance.get()) {
        _distanceToPlayer = GetDistanceToPosition(player->transform().position());
    }
}

float EnemyNavigation::GetDistanceToPosition(const engine::Vector3& position) {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent) {
        return 0;
    }
    const engine::Vector3 target = NearestWalkable(position);
    // A monster standing still measuring to a player standing still: the same search again.
    if (IsLastMeasure(*agent, target)) {
        return _measuredLength;
    }
    // Cleared before the search and set again only on success, so a failed search never leaves a
    // stale length to be reused.
    _measured = false;
    if (!agent->CalculatePath(target, _path)) {
        return 0;
    }
    _measured = true;
    _measuredFrom = agent->transform().position();
    _measuredTo = target;
    _measuredMesh = agent->world().Get<engine::NavMeshSystem>().version();
    _measuredLength = PathLength(_path);
    return _measuredLength;
}

// Sums the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. A path with
// fewer than two corners has length 0.
float EnemyNavigation::PathLength(const engine::NavMeshPath& path) {
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    }
    return length;
}

float EnemyNavigation::GetRemainingDistance() const {
    const engine::NavMeshAgent* agent = _navMeshAgent.get();
    return agent ? agent->remainingDistance() : 0;
}

bool EnemyNavigation::IsReachDestination() const {
    const engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent || agent->pathPending()) {
        return false;
    }
    // With no corner left ahead the agent has arrived whatever its stopping distance, so a
    // stopping distance of 0 cannot leave it waiting for "0 < 0" forever.
    return agent->remainingDistance() < agent->stoppingDistance || !agent->hasCornersAhead();
}

bool EnemyNavigation::IsReachAttackDistance() const {
    const engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent || agent->pathPending()) {
        return false;
    }
    // A path that ends short of its target (a blocked door between) leaves nothing in reach.
    return agent->pathStatus() == engine::NavMeshPathStatus::PathComplete &&
           agent->remainingDistance() < _data.AttackDistance;
}

bool EnemyNavigation::IsChaseDistance() const {
    const engine::NavMeshAgent* agent = _navMeshAgent.get();
    // Uses the cached distance to the player, not the agent's remaining path. Before the first
    // refresh it is 100, so a ChaseDistance of 7 gives false unless a path is pending.
    return (agent && agent->pathPending()) || _distanceToPlayer < _data.ChaseDistance;
}

void EnemyNavigation::LookAt(const engine::Transform& target) {
    engine::NavMeshAgent* agent = _navMeshAgent.get();
    if (!agent) {
        return;
    }
    engine::Transform& self = agent->transform();
    const engine::Vector3 at = self.position();
    const engine::Vector3 to = target.position();
    // Height is dropped so the body turns without tilting: from the origin, a target at (3, 5, 4)
    // gives the direction (3, 0, 4).
    const engine::Vector3 flat(to.x - at.x, 0, to.z - at.z);
    // Straight above or below (or on the spot): no horizontal direction to turn to.
    if (glm::dot(flat, flat) < 1e-8f) {
        return;
    }
    self.SetRotation(engine::math::LookRotation(flat));
}

void EnemyNavigation::SetStoppingDistance(float distance) {
    if (engine::NavMeshAgent* agent = _navMeshAgent.get()) {
        agent->stoppingDistance = distance;
    }
}

}  // namespace Assets::Scripts::Enemies
