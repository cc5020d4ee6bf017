/*
 * Filters a list of scene points once and then picks random positions from what is left. Check
 * must run before Random, which reads the filtered list alone. Problems found are gathered into a
 * single warning.
 */
#include "game/enemies/PointList.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace {
// The same reach as the monster's nearest-walkable-point search.
constexpr float kMeshReach = 2;
}  // namespace

void PointList::Check(const engine::Component& owner,
                      const std::vector<engine::Ref<engine::Transform>>& points, std::string_view what,
                      bool checkMesh) {
    // Later calls do nothing, so changes to the points after the first check are not picked up.
    if (_checked) {
        return;
    }
    _checked = true;
    _usable.clear();
    _usable.reserve(points.size());
    int missing = 0;
    int offMesh = 0;
    std::string firstOff;
    for (const auto& p : points) {
        if (!p) {
            ++missing;
            continue;
        }
        if (checkMesh) {
            engine::NavMeshHit hit;
            if (!owner.world().Get<engine::NavMeshSystem>().SamplePosition(p->position(), hit, kMeshReach,
                                                                           engine::NavMesh::AllAreas)) {
                // Counts the point and keeps the name of the first one as a lead for the warning.
                if (offMesh++ == 0) {
                    firstOff = p->gameObject().name();
                }
                continue;
            }
        }
        _usable.push_back(p);
    }
    if (points.empty()) {
        engine::log::Warn("'{}' has no {}", owner.name(), what);
    } else if (missing > 0 || offMesh > 0) {
        engine::log::Warn("'{}': {} of its {} {} skipped ({} missing, {} off the navigation mesh{}{})",
                          owner.name(), missing + offMesh, points.size(), what, missing, offMesh,
                          offMesh > 0 ? ", first " : "", firstOff);
    }
}

engine::Vector3 PointList::Random(const engine::Component& owner) const {
    // A point destroyed since the check reads null; count only those still there.
    int live = 0;
    for (const auto& p : _usable) {
        live += p ? 1 : 0;
    }
    // The zero vector stands for having no point to offer, which is also the result before Check
    // has run.
    if (live == 0) {
        return engine::Vector3(0);
    }
    int k = owner.world().random().Range(0, live);
    for (const auto& p : _usable) {
        // Null entries don't use up k: with a live, a destroyed and a live point, k = 1 passes the
        // first, skips the second and returns the third.
        if (p && k-- == 0) {
            return p->position();
        }
    }
    return engine::Vector3(0);
}
