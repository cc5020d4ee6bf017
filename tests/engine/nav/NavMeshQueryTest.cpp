/*
 * Checks navigation mesh queries and building on small worlds made of boxes. The NavQueries tests
 * build the two-room mesh, make its world current and ask through the static NavMesh calls for
 * nearest points, edges and paths. The NavBuild tests call their own NavMeshSystem directly, to
 * see what failed builds leave behind and whether a larger house is connected throughout.
 * Positions are compared with the floor shrunk by the agent radius, mostly to within one voxel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

using namespace engine;

namespace {

// Mesh boundaries fall on the voxel grid: half the agent radius, 0.15 m here.
constexpr float kVoxel = 0.16f;

class NavQueries : public ::testing::Test {
  protected:
    // The world is made current first, because the static NavMesh calls take no world argument.
    void SetUp() override {
        world.MakeCurrent();
        const navfix::Soup soup = navfix::TwoRooms();
        ASSERT_TRUE(nav().Build(navfix::Settings(), soup.vertices, soup.indices));
    }
    NavMeshSystem& nav() { return world.Get<NavMeshSystem>(); }
    World world;
};

// Does the segment a-b cross the wall plane x = 0 anywhere but through the doorway?
bool CrossesWall(const Vector3& a, const Vector3& b) {
    // Ends on the same side cannot cross, and x = 0 counts as the right side. Past this test the
    // two x values differ, so the division below is defined.
    if ((a.x < 0) == (b.x < 0) || a.x == b.x) {
        return false;
    }
    const float t = (0 - a.x) / (b.x - a.x);
    const float z = a.z + (b.z - a.z) * t;
    // The door edges themselves count as wall. From (-4, 0, -2) to (4, 0, -2), t is 0.5 and z is
    // -2, a crossing; between the jambs at z 1.3 it is none.
    return z <= navfix::kDoorMinZ || z >= navfix::kDoorMaxZ;
}

TEST_F(NavQueries, SamplePositionFindsTheNearestPointWithinASphere) {
    // The eroded floor ends 0.3 m inside its rim, at x = 5.7.
    struct Case {
        const char* what;
        Vector3 point;
        float radius;
        int mask;
        bool found;
        Vector3 expected;
    };
    // For the diagonal cases the nearest floor point is (5.7, 0, 0), which is 0.8 across and 0.6
    // down, so 1.0 away. A radius of 0.9 misses it although each axis alone is within reach; 1.1
    // finds it.
    const Case cases[] = {
        {"above the floor, in reach", {2, 1, 0}, 1.2f, NavMesh::AllAreas, true, {2, 0, 0}},
        {"above the floor, out of reach", {2, 1, 0}, 0.8f, NavMesh::AllAreas, false, {}},
        // Inside a 0.9 box around the point but 1.0 away: a sphere leaves it out.
        {"diagonal, outside the sphere", {6.5f, 0.6f, 0}, 0.9f, NavMesh::AllAreas, false, {}},
        {"diagonal, inside the sphere", {6.5f, 0.6f, 0}, 1.1f, NavMesh::AllAreas, true, {5.7f, 0, 0}},
        {"no area in the mask", {2, 0, 0}, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.radius, c.mask), c.found);
        // The flag in the hit repeats the return value, also on failure. The other fields are
        // checked only when a point was found.
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) {
            continue;
        }
        EXPECT_NEAR(hit.position.x, c.expected.x, kVoxel);
        EXPECT_NEAR(hit.position.y, c.expected.y, kVoxel);
        EXPECT_NEAR(hit.position.z, c.expected.z, kVoxel);
        // The distance belongs to the position actually returned, so it is held to a far tighter
        // bound than the position, which may be off by a voxel.
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
        EXPECT_LE(hit.distance, c.radius);
    }
}

TEST_F(NavQueries, FindClosestEdgeMeasuresFromTheNearestMeshPoint) {
    struct Case {
        const char* what;
        Vector3 point;
        Vector3 edge;
        // Measured from the mesh point nearest to the query, not from the query: 3 m up still
        // gives 1.0, and 4.3 m outside the rim gives 0.
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        // 1 m from the eroded side of the dividing wall (x = -0.4), 1.7 m from the south rim.
        {"on the mesh", {-1.4f, 0, -1}, {-0.4f, 0, -1}, 1.0f, {-1, 0, 0}},
        {"above the mesh", {-1.4f, 3, -1}, {-0.4f, 0, -1}, 1.0f, {-1, 0, 0}},
        // The nearest mesh point lies on the rim itself; the normal still points into the mesh.
        {"off the mesh", {-10, 0, -1}, {-5.7f, 0, -1}, 0.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::FindClosestEdge(c.point, hit, NavMesh::AllAreas));
        EXPECT_NEAR(hit.position.x, c.edge.x, kVoxel);
        EXPECT_NEAR(hit.position.z, c.edge.z, kVoxel);
        EXPECT_NEAR(hit.position.y, 0, kVoxel);
        EXPECT_NEAR(hit.distance, c.distance, kVoxel);
        // A wall's direction does not suffer from the voxel grid as its place does, hence the
        // tighter tolerance.
        EXPECT_NEAR(hit.normal.x, c.normal.x, 0.05f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 0.05f);
    }
}

TEST_F(NavQueries, PathGoesAroundTheWallThroughTheDoorway) {
    const Vector3 from{-4, 0, -2}, to{4, 0, -2};
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, the two door jambs and the end make four corners at least.
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0, 0.05f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0, 0.05f);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i]));
    }
    for (const Vector3& corner : path.corners) {
        NavMeshHit hit;
        // Each corner must lie on the mesh within 5 cm, so the path does not cut into the margin
        // kept from the walls.
        EXPECT_TRUE(NavMesh::SamplePosition(corner, hit, 0.05f, NavMesh::AllAreas));
    }
    // Up to the eroded door jambs at (+-0.4, 1.3) and back down, against 8 m straight.
    const float around = 2 * std::hypot(3.6f, 3.3f) + 0.8f;
    EXPECT_NEAR(path.Length(), around, 0.3f);
    EXPECT_GT(path.Length(), glm::distance(from, to) + 2);

    // Within one room the path is the straight line.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -2}, {-1, 0, 2}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 5, 0.02f);
}

TEST_F(NavQueries, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    NavMeshPath path;
    // The target lies on the island, which has mesh of its own but no link to the rooms. The call
    // still returns true, so a caller that must arrive has to look at the status too.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -2}, {9.5f, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 2u);
    // The path ends at the shrunken rim facing the island, 6 - 0.3 = 5.7.
    EXPECT_NEAR(path.corners.back().x, 5.7f, kVoxel);
    EXPECT_NEAR(path.corners.back().z, 0, 0.3f);
}

TEST_F(NavQueries, PathFailsOnlyWhenAnEndCannotBePlaced) {
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"end far off the mesh", {-4, 0, -2}, {30, 0, 0}},
        {"start far off the mesh", {-4, 5, -2}, {4, 0, -2}},
        {"end not a number", {-4, 0, -2}, {NAN, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        // A leftover corner, to show that a failed call empties the path it was given.
        path.corners.push_back({1, 2, 3});
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
    }
    // Slightly off the surface still places.
    NavMeshPath path;
    // The end is 0.4 below the floor and, at z -2.9, 0.2 outside the shrunken rim at -2.7.
    EXPECT_TRUE(NavMesh::CalculatePath({-4, 0.5f, -2}, {4, -0.4f, -2.9f}, NavMesh::AllAreas, path));
}

TEST(NavBuild, BadInputIsReportedAndLeavesNoMesh) {
    World world;
    NavMeshSystem& nav = world.Get<NavMeshSystem>();
    const navfix::Soup good = navfix::TwoRooms();
    navfix::Soup wall;  // only a wall standing on nothing: no walkable top wide enough
    // The top is 0.1 wide, far too narrow for an agent with a radius of 0.3.
    wall.AddBox({0, 0, 0}, {0.1f, 2, 4});
    NavMeshBuildSettings badSlope = navfix::Settings();
    badSlope.agentSlope = 90;
    // The two-room soup has four boxes of 8 vertices, so valid indices end at 31.
    const std::vector<int> outOfRange = {0, 1, 99};
    const std::vector<int> notTriangles = {0, 1};
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
        // Pointers to the locals above, which outlive the table.
        const std::vector<Vector3>* vertices;
        const std::vector<int>* indices;
        const char* message;
    };
    const std::vector<int> none;
    const Case cases[] = {
        {"no triangles", navfix::Settings(), &good.vertices, &none, "no input triangles"},
        {"index out of range", navfix::Settings(), &good.vertices, &outOfRange, "index 99 is outside"},
        {"partial triangle", navfix::Settings(), &good.vertices, &notTriangles, "whole number of triangles"},
        {"vertical slope", badSlope, &good.vertices, &good.indices, "bad settings"},
        {"nothing walkable", navfix::Settings(), &wall.vertices, &wall.indices, "nothing is walkable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good mesh is built before each bad attempt, so hasMesh() being false below proves that
        // the failed build dropped the old mesh. The sink comes after it and hears only the bad
        // build.
        ASSERT_TRUE(nav.Build(navfix::Settings(), good.vertices, good.indices));
        log::CaptureSink sink;
        EXPECT_FALSE(nav.Build(c.settings, *c.vertices, *c.indices));
        EXPECT_TRUE(sink.Contains(c.message)) << (sink.lines().empty() ? "" : sink.lines().back().text);
        EXPECT_FALSE(nav.hasMesh());
        NavMeshHit hit;
        // Without a mesh the queries answer false.
        EXPECT_FALSE(nav.SamplePosition({2, 0, 0}, hit, 1, NavMesh::AllAreas));
        NavMeshPath path;
        EXPECT_FALSE(nav.CalculatePath({-4, 0, -2}, {4, 0, -2}, NavMesh::AllAreas, path));
        EXPECT_FALSE(nav.FindClosestEdge({2, 0, 0}, hit, NavMesh::AllAreas));
    }
}

TEST(NavBuild, LogsBuildTimeAndEveryHouseRoomIsReachable) {
    World world;
    NavMeshSystem& nav = world.Get<NavMeshSystem>();
    const navfix::Soup house = navfix::House();
    log::CaptureSink sink;
    ASSERT_TRUE(nav.Build(navfix::Settings(), house.vertices, house.indices));
    EXPECT_TRUE(sink.Contains("Navigation mesh built in"));
    NavMeshPath path;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "room " << i << "," << j);
            ASSERT_TRUE(nav.CalculatePath(navfix::HouseRoomPoint(0, 0), navfix::HouseRoomPoint(i, j),
                                          NavMesh::AllAreas, path));
            // The status is checked as well because a partial path also returns true. Room 0,0 to
            // itself is included and must be complete too.
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        }
    }
}

}  // namespace
