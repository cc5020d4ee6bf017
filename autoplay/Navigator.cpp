/*
 * Turns a goal into corners over the navigation mesh and hands them out one at a time. Plan resets
 * the shared index, Steer moves it forward as corners are reached, and Remaining measures from it.
 */
#include "autoplay/Navigator.h"

#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"

namespace autoplay {

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Navigator::Plan(const engine::Vector3& from, const engine::Vector3& to) {
    // Kept even when planning fails below, so goal() names the last attempt.
    _goal = to;
    _hasPath = false;
    _next = 0;
    engine::NavMeshHit start, end;
    if (!engine::NavMesh::SamplePosition(from, start, SampleRadius, engine::NavMesh::AllAreas) ||
        !engine::NavMesh::SamplePosition(to, end, SampleRadius, engine::NavMesh::AllAreas)) {
        return false;
    }
    if (!engine::NavMesh::CalculatePath(start.position, end.position, engine::NavMesh::AllAreas, _path) ||
        _path.corners.empty() || _path.status == engine::NavMeshPathStatus::PathInvalid) {
        return false;
    }
    // On a partial path this is where the way stops, short of the goal.
    _end = _path.corners.back();
    _hasPath = true;
    // The first corner is where the bot stands.
    _next = _path.corners.size() > 1 ? 1 : 0;
    return true;
}

bool Navigator::Steer(const engine::Vector3& at, engine::Vector3& toward) {
    if (!_hasPath) {
        return false;
    }
    // Height is ignored: a body's middle 0.9 m above a corner would never come within 0.35 m of it
    // in 3D.
    while (_next < _path.corners.size() && FlatDistance(at, _path.corners[_next]) < CornerRadius) {
        ++_next;
    }
    // The path stays set here, so hasPath() remains true after arrival.
    if (_next >= _path.corners.size()) {
        return false;
    }
    toward = _path.corners[_next];
    return true;
}

void Navigator::Clear() {
    _hasPath = false;
    _next = 0;
    _path.ClearCorners();
}

float Navigator::Remaining(const engine::Vector3& at) const {
    if (!_hasPath || _next >= _path.corners.size()) {
        return 0;
    }
    float sum = FlatDistance(at, _path.corners[_next]);
    for (size_t i = _next + 1; i < _path.corners.size(); ++i) {
        // Between corners height counts: 3 m along and 4 m up adds 5.
        sum += glm::distance(_path.corners[i - 1], _path.corners[i]);
    }
    return sum;
}

}  // namespace autoplay
