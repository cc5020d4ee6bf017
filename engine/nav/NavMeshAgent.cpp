#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshAgent::Awake() {
    world().Get<NavMeshSystem>();
}

// Partial paths are accepted. A path with a single corner is too, but leaves no corner ahead, so
// the agent stands while hasPath() is true.
bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        return false;
    }
    if (&path != &_corners) {
        _corners = path;
    }
    // The first corner is where the path starts; the agent heads for the one after it.
    _next = 1;
    _hasPath = true;
    // Lets Update tell whether the mesh has changed since this path was set.
    _pathVersion = world().Get<NavMeshSystem>().version();
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Computed straight into the agent's own buffer would lose the old path on failure.
    if (!CalculatePath(target, _view)) {
        return false;
    }
    return SetPath(_view);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    return world().Get<NavMeshSystem>().CalculatePath(transform().position(), target, filter(), path);
}

void NavMeshAgent::ResetPath() {
    _corners.ClearCorners();
    _next = 0;
    _hasPath = false;
}

// Starts with the agent's position, which matches SetPath treating the first corner as the start.
const NavMeshPath& NavMeshAgent::path() const {
    _view.ClearCorners();
    _view.corners.push_back(transform().position());
    if (_hasPath) {
        for (size_t i = static_cast<size_t>(_next); i < _corners.corners.size(); ++i) {
            _view.corners.push_back(_corners.corners[i]);
        }
        _view.status = _corners.status;
    }
    return _view;
}

// Standing at (0, 0, 0) with (3, 0, 0) and (3, 0, 4) ahead gives 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    if (!_hasPath) {
        return 0;
    }
    const auto& c = _corners.corners;
    const size_t next = static_cast<size_t>(_next);
    if (next >= c.size()) {
        return 0;
    }
    float length = glm::distance(transform().position(), c[next]);
    for (size_t i = next + 1; i < c.size(); ++i) {
        length += glm::distance(c[i - 1], c[i]);
    }
    return length;
}

Vector3 NavMeshAgent::destination() const {
    // SetPath refuses empty corner lists, so a current path has a last corner.
    return _hasPath ? _corners.corners.back() : transform().position();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Vector3 onMesh;
    if (!world().Get<NavMeshSystem>().Place(position, filter(), onMesh)) {
        log::Warn("Agent '{}' cannot warp to ({}, {}, {}): no navigation mesh there", name(), position.x,
                  position.y, position.z);
        return false;
    }
    ResetPath();
    Stand();
    transform().SetPosition(onMesh);
    return true;
}

// A nonzero speed is only a starting value: the next moving Update pulls it toward `speed`, and
// velocity() keeps its old value until then.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    _currentSpeed = glm::length(v);
    if (_currentSpeed == 0) {
        _velocity = Vector3(0);
    }
}

void NavMeshAgent::PlanAgainIfTheMeshChanged() {
    NavMeshSystem& nav = world().Get<NavMeshSystem>();
    nav.ApplyObstacleChanges();
    if (nav.version() == _pathVersion) {
        return;
    }
    // An obstacle may now stand in the way (or a way be open again): the end asked for, planned
    // afresh; with no way at all the old path stands.
    _pathVersion = nav.version();
    const bool partial = _corners.status == NavMeshPathStatus::PathPartial;
    if (CalculatePath(partial ? _corners.target : _corners.corners.back(), _view)) {
        SetPath(_view);
    }
}

void NavMeshAgent::Stand() {
    _currentSpeed = 0;
    _velocity = Vector3(0);
}

void NavMeshAgent::Update() {
    const FrameProfile::Scope profile(world().profile(), FrameSection::Navigation);
    const float dt = world().clock().deltaTime;
    if (dt <= 0) {
        return;  // paused: keep speed and velocity for when time runs again
    }
    if (!_hasPath || isStopped || !(speed > 0)) {
        Stand();
        return;
    }
    // A path cut short (a door locked on the way) is still worth planning again once it ended.
    if (static_cast<size_t>(_next) < _corners.corners.size() ||
        _corners.status == NavMeshPathStatus::PathPartial) {
        PlanAgainIfTheMeshChanged();
    }
    const auto& c = _corners.corners;
    if (static_cast<size_t>(_next) >= c.size()) {
        Stand();
        return;
    }
    // Stops strictly inside the stopping distance, so "remaining < stopping distance" holds on arrival.
    if (stoppingDistance > 0 && remainingDistance() < stoppingDistance) {
        Stand();
        return;
    }

    _currentSpeed = acceleration > 0 ? math::MoveTowards(_currentSpeed, speed, acceleration * dt) : speed;
    Transform& t = transform();
    const Vector3 start = t.position();
    Vector3 at = start;
    float step = _currentSpeed * dt;
    while (step > 0 && static_cast<size_t>(_next) < c.size()) {
        const Vector3& corner = c[static_cast<size_t>(_next)];
        const float d = glm::distance(at, corner);
        if (d <= step) {
            at = corner;
            step -= d;
            ++_next;
        } else {
            at += (corner - at) * (step / d);
            step = 0;
        }
    }
    t.SetPosition(at);
    _velocity = (at - start) / dt;
    if (static_cast<size_t>(_next) >= c.size()) {
        _currentSpeed = 0;
    }

    const Vector3 heading(at.x - start.x, 0, at.z - start.z);
    if (updateRotation && glm::dot(heading, heading) > 1e-12f) {
        t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(heading), angularSpeed * dt));
    }
}

}  // namespace engine
