/*
 * Holds one Detour mesh and answers point, edge and path queries on it. Scene loads gather
 * triangles and obstacle outlines and pass them to Build; after that, obstacles change only
 * polygon flags. A query first calls EnsureBuilt to finish waiting work, then SetFilter, then
 * FindNearest to place its points. The filter, the Detour query and the path buffers are shared
 * between calls, so queries must not run at the same time. _version rises when the mesh or its
 * marks change, so a path planned on an older state can be recognised.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSceneInput.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/Collider.h"

namespace engine {

// Detour can also be configured with 64-bit refs; the buffers passed to it here would then have
// the wrong element size.
static_assert(std::is_same_v<dtPolyRef, unsigned>, "query buffers hold 32-bit polygon refs");

namespace {

// Size of the search's node pool. A path search that runs out of nodes yields a partial path,
// which CalculatePath reports as such.
constexpr int kMaxSearchNodes = 4096;
// The flag of polygons an obstacle has cut out; every query excludes it. Area bits take the low
// byte (see NavMeshBuilder); obstacles' own flags sit above them, below this one.
constexpr unsigned short kCutOutFlag = 0x8000;
constexpr int kObstacleFlagShift = 8;
// 0x7f shifted by 8 is 0x7f00, so these bits overlap neither the area byte 0x00ff nor the cut-out
// bit 0x8000.
constexpr unsigned short kObstacleFlags =
    static_cast<unsigned short>(NavMeshQueryFilter::AllObstacleFlags << kObstacleFlagShift);
constexpr int kMaxPathPolys = 1024;

// F, V and the corner buffer given to Detour all rely on Vector3 being three floats laid out x, y,
// z without gaps.
const float* F(const Vector3& v) {
    return &v.x;
}
Vector3 V(const float* f) {
    return Vector3(f[0], f[1], f[2]);
}

// Keeps the polygon whose closest point is nearest in 3D (Detour's own nearest-polygon search
// ranks points above a polygon by height alone, which is not a distance).
class NearestPolyQuery final : public dtPolyQuery {
  public:
    // Keeps only the pointer to `center`, so the point must outlive the search.
    NearestPolyQuery(const dtNavMeshQuery& query, const float* center) : _query(query), _center(center) {}
    // Detour may call this several times in one search, so the best result is kept in the members.
    // On a tie the polygon seen first stays, and `best` remains 0 if none qualified.
    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, nullptr))) {
                continue;
            }
            const float d = dtVdistSqr(_center, closest);
            if (d < bestDistanceSq) {
                bestDistanceSq = d;
                best = refs[i];
                dtVcopy(bestPoint, closest);
            }
        }
    }
    dtPolyRef best = 0;
    float bestDistanceSq = INFINITY;
    float bestPoint[3] = {0, 0, 0};

  private:
    const dtNavMeshQuery& _query;
    const float* _center;
};

/// The mean of a polygon's corners.
Vector3 PolyCentre(const dtMeshTile& tile, const dtPoly& poly) {
    Vector3 centre(0);
    for (int i = 0; i < poly.vertCount; ++i) {
        centre += V(&tile.verts[static_cast<size_t>(poly.verts[i]) * 3]);
    }
    return centre / static_cast<float>(poly.vertCount);
}

void FreeQuery(dtNavMeshQuery* q) {
    dtFreeNavMeshQuery(q);
}

}  // namespace

struct NavMeshSystem::Nearest {
    dtPolyRef ref = 0;
    Vector3 point{0};
    float distance = INFINITY;
};

NavMeshSystem::NavMeshSystem(World& world)
    : _world(world), _query(dtAllocNavMeshQuery(), &FreeQuery), _filter(std::make_unique<dtQueryFilter>()) {
    _polys.resize(kMaxPathPolys);
    _straight.resize(NavMeshPath::kMaxCorners);
    _straightFlags.resize(NavMeshPath::kMaxCorners);
    _straightRefs.resize(NavMeshPath::kMaxCorners);
    world.sceneManager().OnSceneLoaded(
        [this](Scene& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

NavMeshSystem::~NavMeshSystem() = default;

// Also drops a waiting build request. The version rises even if there was no mesh, so paths
// planned before count as outdated.
void NavMeshSystem::Clear() {
    _needsBuild = false;
    _mesh.reset();
    _builtVertices.clear();
    _builtIndices.clear();
    _info = {};
    ++_version;
}

// The old mesh goes first, so a failed build leaves none. Called directly, this leaves the
// remembered scene input empty, so the next build from scenes that have triangles replaces the
// mesh instead of keeping it.
bool NavMeshSystem::Build(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                          std::span<const int> indices, std::span<const NavMeshSeparateArea> separate) {
    Clear();
    std::string error;
    NavMeshBuildInfo info;
    DetourNavMeshPtr mesh = NavMeshBuilder::Build(settings, vertices, indices, info, error, separate);
    if (!mesh) {
        log::Warn("Navigation mesh not built: {}", error);
        return false;
    }
    // The query keeps a raw pointer to the mesh. Moving the owning pointer afterwards does not
    // change that address, so the mesh is taken over only once this has succeeded.
    if (dtStatusFailed(_query->init(mesh.get(), kMaxSearchNodes))) {
        log::Warn("Navigation mesh not built: the query could not be set up");
        return false;
    }
    _mesh = std::move(mesh);
    _settings = settings;
    _info = info;
    // Fresh polygons carry no obstacle marks yet; the next query applies them through EnsureBuilt.
    _obstaclesChanged = true;
    log::Info("Navigation mesh built in {:.1f} ms: {} polygons from {} triangles", info.milliseconds,
              info.polygons, info.inputTriangles);
    return true;
}

// A polygon passes if it shares a bit with the include flags and none with the exclude flags. With
// areaMask -1 and excludeFlags 2, include is 0xff and exclude is 0x8200. The filter is kept
// between calls, so each query has to set it before searching.
void NavMeshSystem::SetFilter(const NavMeshQueryFilter& filter) {
    // Polygon flags carry their area's bit (see NavMeshBuilder) and the flags of the obstacles
    // over them; Detour flags are 16 bits.
    _filter->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(filter.areaMask) & 0xffu));
    const unsigned excluded =
        (static_cast<unsigned>(filter.excludeFlags) << kObstacleFlagShift) & kObstacleFlags;
    _filter->setExcludeFlags(static_cast<unsigned short>(kCutOutFlag | excluded));
}

// Needs SetFilter to have run. Detour offers polygons whose bounds overlap the box, so the point
// found may lie outside it. `out` is written only on success.
bool NavMeshSystem::FindNearest(const Vector3& point, const Vector3& halfExtents, Nearest& out) {
    if (!_mesh || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        return false;
    }
    NearestPolyQuery nearest(*_query, F(point));
    if (dtStatusFailed(_query->queryPolygons(F(point), F(halfExtents), _filter.get(), &nearest))) {
        return false;
    }
    if (!nearest.best) {
        return false;
    }
    out.ref = nearest.best;
    out.point = V(nearest.bestPoint);
    out.distance = std::sqrt(nearest.bestDistanceSq);
    return true;
}

bool NavMeshSystem::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance,
                                   const NavMeshQueryFilter& filter) {
    // Opened before EnsureBuilt so that a build or marking pass set off by this query is counted
    // as navigation time.
    const FrameProfile::Scope profile(_world.profile(), FrameSection::Navigation);
    EnsureBuilt();
    hit = {};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) {
        return false;
    }
    SetFilter(filter);
    Nearest n;
    // The search box reaches further at its corners than the allowed distance: with a maximum of
    // 1, a point 0.9 away on both x and z is inside the box but 1.27 m off, and is rejected.
    if (!FindNearest(point, Vector3(maxDistance), n) || n.distance > maxDistance) {
        return false;
    }
    hit.position = n.point;
    hit.distance = n.distance;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavMeshSystem::FindClosestEdge(const Vector3& point, NavMeshHit& hit, const NavMeshQueryFilter& filter) {
    const FrameProfile::Scope profile(_world.profile(), FrameSection::Navigation);
    EnsureBuilt();
    hit = {};
    if (!_mesh) {
        return false;
    }
    SetFilter(filter);
    // The nearest mesh point may be anywhere: search a box that holds the whole mesh.
    const Vector3 reach = glm::max(glm::abs(point - _info.boundsMin), glm::abs(point - _info.boundsMax));
    Nearest n;
    if (!FindNearest(point, reach + Vector3(1.0f), n)) {
        return false;
    }
    // No two points of the mesh are further apart than the diagonal of its bounds, so this radius
    // takes in every edge.
    const float maxRadius = glm::length(_info.boundsMax - _info.boundsMin) + 1.0f;
    float distance = 0;
    float edge[3], normal[3];
    if (dtStatusFailed(_query->findDistanceToWall(n.ref, F(n.point), maxRadius, _filter.get(), &distance,
                                                  edge, normal))) {
        return false;
    }
    hit.position = V(edge);
    // Detour divides by the distance, which is 0 for a point on the edge itself.
    hit.normal = distance > 1e-4f ? V(normal) : EdgeNormalAt(n.ref, hit.position);
    hit.distance = distance;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

// Finds the wall segment of the polygon nearest to `point` and returns its horizontal unit normal,
// turned toward the polygon's middle. Gives zero if Detour fails or no usable segment exists.
Vector3 NavMeshSystem::EdgeNormalAt(unsigned polyRef, const Vector3& point) {
    constexpr int kMaxSegments = 32;
    float segments[kMaxSegments * 6];
    int count = 0;
    // With no buffer for neighbour refs, Detour returns only the segments that are walls under the
    // current filter, each as six floats: start, then end.
    if (dtStatusFailed(
            _query->getPolyWallSegments(polyRef, _filter.get(), segments, nullptr, &count, kMaxSegments))) {
        return Vector3(0);
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(_mesh->getTileAndPolyByRef(polyRef, &tile, &poly))) {
        return Vector3(0);
    }
    const Vector3 centre = PolyCentre(*tile, *poly);

    float best = INFINITY;
    Vector3 normal(0);
    for (int i = 0; i < count; ++i) {
        const float* seg = &segments[static_cast<size_t>(i) * 6];
        float t = 0;
        const float d = dtDistancePtSegSqr2D(F(point), seg, seg + 3, t);
        if (d >= best) {
            continue;
        }
        const Vector3 along(seg[3] - seg[0], 0, seg[5] - seg[2]);
        // A quarter turn in the ground plane. For an edge from (0,0,0) to (2,0,0) it gives
        // (0,0,2); with the polygon's middle at z = -1 the dot product is negative, so it flips
        // and ends as (0,0,-1).
        Vector3 n(-along.z, 0, along.x);
        if (glm::dot(n, Vector3(centre.x - point.x, 0, centre.z - point.z)) < 0) {
            n = -n;
        }
        const float length = glm::length(n);
        // Skipped before `best` is updated, so a segment without horizontal length cannot displace
        // one that has a direction.
        if (length <= 0) {
            continue;
        }
        best = d;
        normal = n / length;
    }
    return normal;
}

bool NavMeshSystem::Place(const Vector3& point, const NavMeshQueryFilter& filter, Vector3& onMesh) {
    const FrameProfile::Scope profile(_world.profile(), FrameSection::Navigation);
    EnsureBuilt();
    SetFilter(filter);
    Nearest n;
    // Uses the settings of the mesh that was built, not those of a scene still waiting. `onMesh`
    // is left untouched on failure.
    if (!FindNearest(point, _settings.placementExtents, n)) {
        return false;
    }
    onMesh = n.point;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, const NavMeshQueryFilter& filter,
                                  NavMeshPath& path) {
    const FrameProfile::Scope profile(_world.profile(), FrameSection::Navigation);
    EnsureBuilt();
    // Emptied and marked invalid up front, so each failure below returns a path that cannot be
    // mistaken for the previous one.
    path.ClearCorners();
    if (!_mesh) {
        return false;
    }
    SetFilter(filter);
    Nearest start, end;
    if (!FindNearest(from, _settings.placementExtents, start) ||
        !FindNearest(to, _settings.placementExtents, end)) {
        return false;
    }
    int polyCount = 0;
    const dtStatus found = _query->findPath(start.ref, end.ref, F(start.point), F(end.point), _filter.get(),
                                            _polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) {
        return false;
    }

    // Unreachable (or too far for the search): end at the reachable point nearest to the target.
    const dtPolyRef last = _polys[static_cast<size_t>(polyCount - 1)];
    Vector3 target = end.point;
    // When the end cannot be reached, Detour returns the way to the closest polygon it found, so
    // the last polygon differs from the wanted one. The same test catches a polygon list cut off
    // at kMaxPathPolys.
    const bool partial = last != end.ref;
    if (partial) {
        float closest[3];
        if (dtStatusFailed(_query->closestPointOnPoly(last, F(end.point), closest, nullptr))) {
            return false;
        }
        target = V(closest);
    }
    int cornerCount = 0;
    const dtStatus straight = _query->findStraightPath(
        F(start.point), F(target), _polys.data(), polyCount, &_straight[0].x, _straightFlags.data(),
        _straightRefs.data(), &cornerCount, NavMeshPath::kMaxCorners, 0);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        return false;
    }
    path.corners.assign(_straight.begin(), _straight.begin() + cornerCount);
    // The requested end is stored even for a partial path, whose last corner lies elsewhere.
    path.target = end.point;
    // Cut short by the corner buffer, the path no longer reaches its end.
    const bool truncated = dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    path.status = partial || truncated ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine

namespace engine {

namespace {

// A coarse test: any collider counts, even one the build would leave out. That costs at most a
// gathering pass, since unchanged input keeps the mesh.
bool HasNavigationInput(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (object->IsDestroyed()) {
            continue;
        }
        if (object->GetComponent<Collider>() || object->GetComponent<NavMeshSettings>()) {
            return true;
        }
    }
    return false;
}

// Settings in the preferred scene win; otherwise the first found serve, and null means the caller
// uses defaults.
const NavMeshSettings* FindSettings(World& world, const Scene* preferred) {
    const NavMeshSettings* any = nullptr;
    for (NavMeshSettings* s : world.FindObjectsOfType<NavMeshSettings>(true)) {
        if (preferred && &s->gameObject().scene() == preferred) {
            return s;
        }
        if (!any) {
            any = s;
        }
    }
    return any;
}

}  // namespace

// The order matters: a build sets _obstaclesChanged, so marking second covers the new mesh in the
// same call.
void NavMeshSystem::EnsureBuilt() {
    if (_needsBuild) {
        BuildFromLoadedScenes();
    }
    if (_obstaclesChanged) {
        ApplyObstacles();
    }
}

void NavMeshSystem::ApplyObstacles() {
    // Cleared even without a mesh; nothing is lost, because a successful Build sets it again.
    _obstaclesChanged = false;
    if (!_mesh) {
        return;
    }
    // Each door locked or unlocked: the kept buffer stops allocating once grown.
    std::vector<NavMeshObstacle*>& carving = _carving;
    _world.FindObjectsOfType(carving);
    std::erase_if(carving, [](const NavMeshObstacle* o) { return !o->carves(); });
    bool changed = false;
    const dtNavMesh& mesh = *_mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) {
            continue;
        }
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            const Vector3 centre = PolyCentre(*tile, poly);
            // A polygon built inside an obstacle's box has its middle there too.
            unsigned marks = 0;
            for (const NavMeshObstacle* o : carving) {
                // The climb height given as slack matches the widening of the areas in
                // BuildFromLoadedScenes, so floor slightly above or below the box is still found.
                if (o->Contains(centre, _settings.agentClimb)) {
                    // Marks of overlapping obstacles add up: flags 1 and 2 give 0x0300. One
                    // obstacle with flags 0 adds the cut-out bit, which closes the polygon to
                    // every query.
                    marks |= o->flags() == 0
                                 ? kCutOutFlag
                                 : (static_cast<unsigned>(o->flags()) << kObstacleFlagShift) & kObstacleFlags;
                }
            }
            // Old marks are removed and the area bits kept, so a polygon whose obstacle was
            // switched off opens again.
            const unsigned keep = poly.flags & ~static_cast<unsigned>(kCutOutFlag | kObstacleFlags);
            const auto flags = static_cast<unsigned short>(keep | marks);
            if (flags != poly.flags) {
                // A polygon's ref is its tile's base ref with the polygon's index in the low bits.
                _mesh->setPolyFlags(base | static_cast<dtPolyRef>(i), flags);
                changed = true;
            }
        }
    }
    // Only a real difference raises the version, so an obstacle that touches no polygon does not
    // make paths outdated.
    if (changed) {
        ++_version;
    }
}

// Returns true when a mesh stands at the end, whether newly built or kept. `preferred` only
// decides whose settings are used; the triangles come from all loaded scenes.
bool NavMeshSystem::BuildFromLoadedScenes(const Scene* preferred) {
    _needsBuild = false;
    const NavMeshSettings* found = FindSettings(_world, preferred);
    const NavMeshBuildSettings settings = found ? found->settings : NavMeshBuildSettings{};
    _vertices.clear();
    _indices.clear();
    GatherSceneTriangles(_world, _vertices, _indices);
    // Every obstacle's floor is built apart, switched on or not, so it can be cut out later.
    _areas.clear();
    for (NavMeshObstacle* obstacle : _world.FindObjectsOfType<NavMeshObstacle>(true)) {
        NavMeshSeparateArea& area = _areas.emplace_back();
        obstacle->Footprint(area.corners.data(), area.minY, area.maxY);
        // With a climb of 0.4, a box from 0 to 2 claims floor between -0.4 and 2.4.
        area.minY -= settings.agentClimb;
        area.maxY += settings.agentClimb;
    }
    if (_indices.empty()) {
        Clear();
        log::Info("Navigation mesh cleared: the loaded scenes have no static colliders to walk on");
        return false;
    }
    // A load often asks twice (a query made while the scene wakes, then the loaded notice): the
    // same colliders with the same settings make the same mesh, so the one built stays.
    if (_mesh && settings == _settings && _vertices == _builtVertices && _indices == _builtIndices &&
        _areas == _builtAreas) {
        return true;
    }
    if (!Build(settings, _vertices, _indices, _areas)) {
        return false;
    }
    // Remembered only after success, since Build empties the triangle copies at its start.
    _builtVertices = _vertices;
    _builtIndices = _indices;
    _builtAreas = _areas;
    return true;
}

void NavMeshSystem::OnSceneLoaded(Scene& scene, LoadSceneMode mode) {
    // An additive scene with nothing to walk on (menus, panels) leaves the mesh as it is; a single
    // load replaced what the mesh was built from, so it always rebuilds.
    if (mode == LoadSceneMode::Additive && _mesh && !HasNavigationInput(scene)) {
        return;
    }
    // Passing the new scene lets its own settings win over those of scenes loaded earlier.
    BuildFromLoadedScenes(&scene);
}

}  // namespace engine
