#pragma once
// The world's navigation mesh and the queries on it. Built from triangles, or from the static
// non-trigger colliders of the loaded scenes each time a scene loads (once this service exists:
// a scene's NavMeshSettings or NavMeshAgent brings it up when the scene awakes; made later, it
// builds on its first query).
// Queries write into buffers made once; a query allocates nothing.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshQueryFilter.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class Scene;
class NavMeshObstacle;
class World;

class NavMeshSystem final : public WorldSystem {
  public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;

    /// Replaces the mesh with one built from triangles (world space, see NavMeshBuilder).
    /// On failure the old mesh is dropped and the reason logged.
    /// The floor inside each of `separate` becomes polygons of its own (see NavMeshObstacle).
    bool Build(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
               std::span<const int> indices, std::span<const NavMeshSeparateArea> separate = {});
    /// Rebuilds from the static, non-trigger, enabled colliders of every loaded scene that a
    /// NavMeshSource does not leave out, with the settings of `preferred` (or of any loaded
    /// scene, or the defaults). Keeps the mesh (and its version) when that input and those
    /// settings are what it was last built from here.
    bool BuildFromLoadedScenes(const Scene* preferred = nullptr);
    void Clear();

    bool hasMesh() const { return _mesh != nullptr; }
    const NavMeshBuildSettings& settings() const { return _settings; }
    const NavMeshBuildInfo& buildInfo() const { return _info; }
    /// Changes on every build or clear, and whenever obstacles cut polygons out or give them back.
    unsigned version() const { return _version; }

    /// An obstacle was switched on or off: its polygons are cut out or given back before the
    /// next query.
    void ObstaclesChanged() { _obstaclesChanged = true; }
    /// Cuts out or gives back what obstacles changed since the last query (queries do it first).
    void ApplyObstacleChanges() {
        if (_obstaclesChanged) {
            ApplyObstacles();
        }
    }

    /// Nearest point of the mesh within `maxDistance` metres of `point` (a sphere).
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
        return SamplePosition(point, hit, maxDistance, NavMeshQueryFilter{areaMask});
    }
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance,
                        const NavMeshQueryFilter& filter);
    /// From the mesh point nearest to `point`, the nearest point on a boundary edge.
    bool FindClosestEdge(const Vector3& point, NavMeshHit& hit, int areaMask) {
        return FindClosestEdge(point, hit, NavMeshQueryFilter{areaMask});
    }
    bool FindClosestEdge(const Vector3& point, NavMeshHit& hit, const NavMeshQueryFilter& filter);
    /// True for a complete or partial path; false (path invalid, no corners) when the start or
    /// the end cannot be placed on the mesh within the placement extents.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
        return CalculatePath(from, to, NavMeshQueryFilter{areaMask}, path);
    }
    bool CalculatePath(const Vector3& from, const Vector3& to, const NavMeshQueryFilter& filter,
                       NavMeshPath& path);
    /// The mesh point nearest to `point` within the placement extents.
    bool Place(const Vector3& point, int areaMask, Vector3& onMesh) {
        return Place(point, NavMeshQueryFilter{areaMask}, onMesh);
    }
    bool Place(const Vector3& point, const NavMeshQueryFilter& filter, Vector3& onMesh);

  private:
    struct Nearest;
    bool FindNearest(const Vector3& point, const Vector3& halfExtents, Nearest& out);
    void SetFilter(const NavMeshQueryFilter& filter);
    /// Made after its scene loaded (an agent spawned later), the service builds on first use.
    void EnsureBuilt();
    /// Flags the polygons that obstacles cover: cut out of every query, or marked with their flags.
    void ApplyObstacles();
    Vector3 EdgeNormalAt(unsigned polyRef, const Vector3& point);
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    World& _world;
    NavMeshBuildSettings _settings;
    NavMeshBuildInfo _info;
    DetourNavMeshPtr _mesh;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> _query;
    std::unique_ptr<dtQueryFilter> _filter;
    unsigned _version = 0;
    bool _needsBuild = true;
    bool _obstaclesChanged = true;

    // Query buffers, made once.
    std::vector<unsigned> _polys;         // dtPolyRef
    std::vector<unsigned> _straightRefs;  // dtPolyRef
    std::vector<unsigned char> _straightFlags;
    std::vector<Vector3> _straight;
    // Build input gathered from colliders, kept to be reused by the next build.
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    // What the current mesh was built from by BuildFromLoadedScenes (empty after any other build).
    std::vector<Vector3> _builtVertices;
    std::vector<int> _builtIndices;
    std::vector<NavMeshSeparateArea> _areas;
    std::vector<NavMeshSeparateArea> _builtAreas;
    std::vector<NavMeshObstacle*> _carving;  // ApplyObstacles' search, kept between calls
};

}  // namespace engine
