/*
 * Turns a triangle soup into a single-tile Detour mesh. Build checks the input, converts the
 * settings from metres to voxel counts, and passes the geometry through Recast's stages in a fixed
 * order: height field, compact field, regions, contours, polygons, detail heights. The result is
 * packed into one buffer that Detour takes over. Each stage reads what the one before left, so a
 * failure ends the build with a null mesh and a message in error, while smart pointers release the
 * intermediate data.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace engine {

// Defined here because the header only forward-declares dtNavMesh. Detour allocates the mesh with
// its own allocator, so a plain delete would not match it.
void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// One deleter serves the five Recast types: the pointer's type picks the overload, and each early
// return in Build frees what exists so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// A grid beyond this many cells means a mistake in the settings or the input, not a house.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Runs before any Recast call, because the later code indexes the vertices and divides by cell
// sizes without checking again.
bool CheckInput(const NavMeshBuildSettings& s, std::span<const Vector3> vertices,
                std::span<const int> indices, std::string& error) {
    // The comparisons are negated so that NaN is refused too: NaN >= 0 is false, which a plain "<
    // 0" test would let through.
    if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.agentClimb >= 0) || !(s.agentSlope >= 0) ||
        !(s.agentSlope < 90) || !(s.cellSize >= 0) || !(s.cellHeight >= 0) || !(s.minRegionArea >= 0)) {
        error = fmt::format(
            "bad settings (radius {}, height {}, climb {}, slope {}, cell {}x{}, min region {}): radius, "
            "climb, "
            "cell sizes and region area must be >= 0, height > 0, slope in [0, 90)",
            s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
            s.minRegionArea);
        return false;
    }
    if (indices.empty()) {
        error = "no input triangles";
        return false;
    }
    if (indices.size() % 3 != 0) {
        error = fmt::format("{} indices is not a whole number of triangles", indices.size());
        return false;
    }
    // The sign is tested first, since casting -1 to size_t would give a huge number. With 4
    // vertices the valid indices are 0 to 3.
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            error = fmt::format("index {} is outside the {} vertices", i, vertices.size());
            return false;
        }
    }
    // Unused vertices are checked as well, because the bounds are taken over the whole array and
    // one NaN or infinity would spoil the grid size.
    for (const Vector3& v : vertices) {
        if (!Finite(v)) {
            error = "a vertex is not a finite number";
            return false;
        }
    }
    return true;
}

// Recast keeps regions of different areas apart, so the floor marked with this one becomes
// polygons of its own; all polygons end up in area 0 when the Detour mesh is made.
constexpr unsigned char kSeparateArea = 1;

// Returns true in every case, so that it can stand in Build's && chain between erosion and the
// distance field.
bool MarkSeparateAreas(rcContext* ctx, std::span<const NavMeshSeparateArea> areas,
                       rcCompactHeightfield& chf) {
    for (const NavMeshSeparateArea& area : areas) {
        float outline[4 * 3];
        for (int i = 0; i < 4; ++i) {
            outline[i * 3 + 0] = area.corners[i].x;
            outline[i * 3 + 1] = area.corners[i].y;
            outline[i * 3 + 2] = area.corners[i].z;
        }
        // Recast tests the outline in the xz plane, so the corners' own heights don't matter and
        // minY and maxY bound the box instead. Only spans that are still walkable are relabelled;
        // walls and eroded borders stay closed.
        rcMarkConvexPolyArea(ctx, outline, 4, area.minY, area.maxY, kSeparateArea, chf);
    }
    return true;
}

}  // namespace

DetourNavMeshPtr NavMeshBuilder::Build(const NavMeshBuildSettings& s, std::span<const Vector3> vertices,
                                       std::span<const int> indices, NavMeshBuildInfo& info,
                                       std::string& error, std::span<const NavMeshSeparateArea> separate) {
    const auto started = std::chrono::steady_clock::now();
    // Reset first: after a failure info holds the triangle count alone, with the other fields at
    // their defaults.
    info = {};
    info.inputTriangles = static_cast<int>(indices.size() / 3);
    if (!CheckInput(s, vertices, indices, error)) {
        return nullptr;
    }

    // vertices can't be empty here: CheckInput found at least one index and each lies in range.
    // Recast reads the array as packed floats, so Vector3 must stay three floats with no padding.
    const float* verts = &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    const int* tris = indices.data();
    const int nt = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    // Half the agent radius, the ratio Recast recommends: finer voxels add polygons (and search
    // time) without making a house any more walkable.
    cfg.cs = s.cellSize > 0 ? s.cellSize : (s.agentRadius > 0 ? s.agentRadius / 2.0f : 0.1f);
    // With the default settings cs is 0.5 / 2 = 0.25 m and ch is 0.125 m.
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Headroom rounds up and climb rounds down, so voxels don't let an agent through where it
    // wouldn't fit. By default 2.0 / 0.125 gives 16 cells, and 0.4 / 0.125 = 3.2 gives 3, a step
    // of 0.375 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    // The small subtraction absorbs float error: a quotient of 2.00001 would otherwise round up to
    // 3 and shave an extra cell off the floor along walls.
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in cells, hence the squared cell size: 1 square metre at 0.25 m is 16 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, as the product of two ints could overflow and slip under the
    // limit. Height here is the grid's extent along z.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        error = fmt::format("the input spans {}x{} cells of {} m, too many for one mesh", cfg.width,
                            cfg.height, cfg.cs);
        return nullptr;
    }

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // Triangles start as unwalkable and only those within the slope limit are marked. The steep
    // ones are still rasterized, since they must block the way as walls.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "could not rasterize the triangles";
        return nullptr;
    }
    // This filter goes first: it makes low obstacles such as kerbs walkable again, and run after
    // the ledge filter it could undo that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The order matters. Erosion pulls the floor back from walls, marking then relabels what is
    // left, and the regions need the finished distance field.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !MarkSeparateAreas(&ctx, separate, *chf) ||
        !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build walkable regions";
        return nullptr;
    }
    // The compact field has replaced the height field, so its memory goes back early. chf must
    // live on, as the detail mesh samples heights from it.
    solid.reset();

    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build polygons";
        return nullptr;
    }
    // Happens when, for example, each surface is too steep or erosion has eaten the floor.
    if (pmesh->npolys == 0) {
        error = fmt::format("nothing is walkable in {} triangles for an agent {} m wide and {} m tall", nt,
                            2 * s.agentRadius, s.agentHeight);
        return nullptr;
    }
    // Polygons store 16-bit vertex indices, and 0xffff marks an unused corner.
    if (pmesh->nverts >= 0xffff) {
        error = fmt::format("{} vertices are too many for one mesh", pmesh->nverts);
        return nullptr;
    }
    // One area (0) for everything walkable; a polygon's flags are its area's bit, so an area
    // mask filters through Detour's include flags.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    // Zeroed, so fields not set below mean no off-mesh links and a tile at grid position 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in metres, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets box queries skip most polygons.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // The data is copied into one new buffer, so the Recast meshes may be freed when Build
    // returns.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "could not make the Detour mesh data";
        return nullptr;
    }
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    // On success the flag makes the mesh own the buffer and free it along with itself.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "could not set up the Detour mesh";
        return nullptr;
    }

    info.polygons = pmesh->npolys;
    info.boundsMin = Vector3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    info.boundsMax = Vector3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    info.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return mesh;
}

}  // namespace engine
