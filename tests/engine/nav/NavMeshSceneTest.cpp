/*
 * Loads small scenes of box colliders and checks when a navigation mesh is built from them, what
 * goes into it, and how paths and agents react when obstacles change. Box and BuildTwoRoomScene
 * lay out the geometry, scene loading or a first query triggers the build, and the checks read
 * NavMesh, NavMeshSystem and the captured log. The layout numbers are shared: probe points, search
 * radii and walking times are picked to fit the boxes in BuildTwoRoomScene and the doorway
 * constants of navfix, so moving a box means checking the points that probe it. The last test
 * takes its scene from the content directory instead of from code.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/RegisterNavComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/ContentScenes.h"

using namespace engine;

namespace {

// Turns two opposite corners into a centred object with a full-size collider. The floor, (-6,
// -0.2, -3) to (6, 0, 3), becomes a box of 12 x 0.2 x 6 centred at (0, -0.1, 0), which leaves its
// top at y 0 where the probes look.
GameObject* Box(World& w, Scene& s, const char* name, const Vector3& min, const Vector3& max,
                Transform* parent = nullptr) {
    GameObject* go = w.CreateGameObjectIn(s, name, true);
    if (parent) {
        // Parenting comes before placing, so the position set below is the one that counts.
        go->transform().SetParent(parent, false);
    }
    go->transform().SetPosition((min + max) * 0.5f);
    go->AddComponent<BoxCollider>()->SetSize(max - min);
    return go;
}

// The two rooms of NavFixtures as box colliders, with a closed door in the doorway that stays
// out of the build, and things that must not cut holes in the floor.
bool BuildTwoRoomScene(World& w, Scene& s, std::string&) {
    // The 0.3 m radius travels with the scene through this component; the loading test reads it
    // back from the system.
    w.CreateGameObjectIn(s, "settings", true)->AddComponent<NavMeshSettings>()->settings = navfix::Settings();
    Box(w, s, "floor", {-6, -0.2f, -3}, {6, 0, 3});
    Box(w, s, "wall south", {-0.1f, 0, -3}, {0.1f, 2.5f, navfix::kDoorMinZ});
    Box(w, s, "wall north", {-0.1f, 0, navfix::kDoorMaxZ}, {0.1f, 2.5f, 3});
    // The door fills the whole opening, so if it were built in, no path could join the two rooms.
    Box(w, s, "door", {-0.1f, 0, navfix::kDoorMinZ}, {0.1f, 2.2f, navfix::kDoorMaxZ})
        ->AddComponent<NavMeshSource>()
        ->include = false;
    // From here on, the boxes differ in one property each, and the case table of the loading test
    // probes the floor under them.
    Box(w, s, "cupboard", {3, 0, -2.5f}, {4, 2, -1.8f});
    Box(w, s, "room volume", {2, 0, 0}, {3, 2.5f, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box(w, s, "crate", {-3, 0, 0}, {-2, 1, 1})->AddComponent<Rigidbody>();
    Box(w, s, "switched off", {-3, 0, -2.5f}, {-2, 1, -1.5f})->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* props = w.CreateGameObjectIn(s, "props", true);
    // Leaving out the parent leaves out the chair below it, which has no NavMeshSource of its own.
    props->AddComponent<NavMeshSource>()->include = false;
    Box(w, s, "chair", {4, 0, 1}, {5, 1, 2}, &props->transform());
    // A NavMeshSource of its own, at its default, outweighs the parent's, so this chair does cut
    // the floor.
    Box(w, s, "fixed chair", {-5, 0, 1}, {-4, 1, 2}, &props->transform())->AddComponent<NavMeshSource>();
    return true;
}

TEST(NavScene, LoadingASceneBuildsFromItsStaticSolidColliders) {
    World world;
    world.MakeCurrent();
    world.sceneManager().RegisterScene("TwoRooms", BuildTwoRoomScene);
    // The sink has to exist before the load, since the build message is written during it.
    log::CaptureSink sink;
    ASSERT_TRUE(world.sceneManager().LoadScene("TwoRooms"));
    EXPECT_TRUE(sink.Contains("Navigation mesh built in"));
    NavMeshSystem& nav = world.Get<NavMeshSystem>();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.3f);

    // The door is left out, so the doorway is open.
    NavMeshPath path;
    // The straight line between these points meets the wall, so a complete path must pass the
    // doorway at z 1.0 to 2.2. The return value alone is not enough: a partial path also returns
    // true, hence the status check.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -2}, {4.5f, 0, -1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    struct Case {
        const char* what;
        Vector3 floor;
        bool walkable;
    };
    const Case cases[] = {
        {"a static solid box cuts the floor", {3.5f, 0, -2.15f}, false},
        {"a trigger volume does not", {2.5f, 0, 0.5f}, true},
        {"a rigid body does not", {-2.5f, 0, 0.5f}, true},
        {"a disabled collider does not", {-2.5f, 0, -2}, true},
        {"a child of a left-out object neither", {4.5f, 0, 1.5f}, true},
        {"unless it opts back in", {-4.5f, 0, 1.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        // The 0.2 m reach is kept shorter than the way out of a solid box. The cupboard's middle
        // is 0.35 m from its nearest side and the fixed chair's 0.5 m, so a hit there would mean
        // that the box was not cut out.
        EXPECT_EQ(NavMesh::SamplePosition(c.floor, hit, 0.2f, NavMesh::AllAreas), c.walkable);
    }
}

TEST(NavScene, AServiceMadeAfterTheLoadBuildsOnItsFirstQuery) {
    World world;
    world.MakeCurrent();
    world.sceneManager().RegisterScene("Bare", [](World& w, Scene& s, std::string&) {
        Box(w, s, "floor", {-6, -0.2f, -3}, {6, 0, 3});
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("Bare"));
    // Must be asked before the agent is added, while nothing has yet needed the service.
    EXPECT_EQ(world.Find<NavMeshSystem>(), nullptr);
    // An agent spawned later, with the default settings.
    NavMeshAgent* agent = world.CreateGameObject("late")->AddComponent<NavMeshAgent>();
    // No step runs before this call, so success means the query itself had the mesh built.
    EXPECT_TRUE(agent->SetDestination({4, 0, 1}));
    EXPECT_TRUE(world.Get<NavMeshSystem>().hasMesh());
    // The scene has no NavMeshSettings, so the build falls back to a default-constructed set.
    EXPECT_FLOAT_EQ(world.Get<NavMeshSystem>().settings().agentRadius, NavMeshBuildSettings{}.agentRadius);
}

TEST(NavScene, LaterLoadsRebuildOrKeepTheMesh) {
    World world;
    world.MakeCurrent();
    world.sceneManager().RegisterScene("TwoRooms", BuildTwoRoomScene);
    world.sceneManager().RegisterScene("Menu", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "settings", true)->AddComponent<NavMeshSettings>();
        return true;
    });
    world.sceneManager().RegisterScene("Panel", [](World& w, Scene& s, std::string&) {
        w.CreateGameObjectIn(s, "panel", true);
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("TwoRooms"));
    ASSERT_TRUE(world.Get<NavMeshSystem>().hasMesh());
    // Made after the first load, so it holds only what the later loads log.
    log::CaptureSink sink;
    // An additive scene with nothing to walk on keeps the mesh without a rebuild.
    const unsigned version = world.Get<NavMeshSystem>().version();
    ASSERT_TRUE(world.sceneManager().LoadScene("Panel", LoadSceneMode::Additive));
    EXPECT_EQ(world.Get<NavMeshSystem>().version(), version);
    EXPECT_TRUE(world.Get<NavMeshSystem>().hasMesh());
    // Loaded without Additive, this replaces the rooms. No collider is left to build from, so the
    // old mesh has to go rather than linger.
    ASSERT_TRUE(world.sceneManager().LoadScene("Menu"));
    EXPECT_FALSE(world.Get<NavMeshSystem>().hasMesh());
    EXPECT_TRUE(sink.Contains("Navigation mesh cleared"));
    NavMeshPath path;
    // With no mesh the call returns false, unlike a blocked way, which returns true with a partial
    // path.
    EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, -2}, {4, 0, -2}, NavMesh::AllAreas, path));
}

// Asks the mesh for a point as it wakes, the way a monster placing itself does.
struct WakingQuery : Component {
    // The result is ignored; the query matters because it forces a build before the load has
    // finished.
    void Awake() override {
        NavMeshHit hit;
        NavMesh::SamplePosition({-4, 0, -2}, hit, 1, NavMesh::AllAreas);
    }
};

// Puts up its wall as it wakes, after the query above when made after it.
struct WakingWall : Component {
    // The collider does not exist until this runs, so a build made earlier in the waking cannot
    // contain it.
    void Awake() override { gameObject().AddComponent<BoxCollider>()->SetSize({1, 2, 1}); }
};

TEST(NavScene, AQueryWhileTheSceneWakesBuildsOnceUnlessCollidersComeAfterIt) {
    struct Case {
        const char* what;
        bool wallAfterTheQuery;
        int builds;
    };
    const Case cases[] = {
        {"the loaded notice finds the same colliders and keeps the mesh", false, 1},
        {"a wall made after the query is built in by the loaded notice", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so no mesh or service carries over into the build count.
        World world;
        world.MakeCurrent();
        world.sceneManager().RegisterScene("Woken", [&c](World& w, Scene& s, std::string& e) {
            BuildTwoRoomScene(w, s, e);
            w.CreateGameObjectIn(s, "monster", true)->AddComponent<WakingQuery>();
            if (c.wallAfterTheQuery) {
                GameObject* wall = w.CreateGameObjectIn(s, "late wall", true);
                wall->transform().SetPosition({-4, 1, 0});
                wall->AddComponent<WakingWall>();
            }
            return true;
        });
        log::CaptureSink sink;
        ASSERT_TRUE(world.sceneManager().LoadScene("Woken"));
        EXPECT_EQ(sink.Count("Navigation mesh built in"), c.builds);
        NavMeshHit hit;
        // The late wall covers x -4.5 to -3.5 and z -0.5 to 0.5. This point is under its middle,
        // 0.5 m from the sides and out of the 0.2 m reach, so it is found only when there is no
        // wall.
        EXPECT_EQ(NavMesh::SamplePosition({-4, 0, 0}, hit, 0.2f, NavMesh::AllAreas), !c.wallAfterTheQuery);
    }
}

// An obstacle over the doorway, a little deeper than the wall, off at first.
NavMeshObstacle* LockTheDoorway(World& w, Scene& s) {
    GameObject* lock = w.CreateGameObjectIn(s, "lock", true);
    // The doorway's middle is z (1.0 + 2.2) / 2 = 1.6, and y 1.1 is half the height of 2.2, so the
    // box stands on the floor and fills the opening from side to side.
    lock->transform().SetPosition({0, 1.1f, (navfix::kDoorMinZ + navfix::kDoorMaxZ) / 2});
    auto* obstacle = lock->AddComponent<NavMeshObstacle>();
    // In x it spans -0.3 to 0.3 against the wall's -0.1 to 0.1; the limits checked in the tests
    // below are measured from that -0.3 face.
    obstacle->size = {0.6f, 2.2f, navfix::kDoorMaxZ - navfix::kDoorMinZ};
    obstacle->SetEnabled(false);
    return obstacle;
}

TEST(NavScene, ACarvingObstacleTakesItsFloorOutOfPathsWhileOnAndTheAgentPlansAgain) {
    World world;
    world.MakeCurrent();
    world.sceneManager().RegisterScene("TwoRooms", [](World& w, Scene& s, std::string& e) {
        BuildTwoRoomScene(w, s, e);
        LockTheDoorway(w, s);
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("TwoRooms"));
    auto* obstacle = world.FindObjectOfType<NavMeshObstacle>(true);
    ASSERT_NE(obstacle, nullptr);
    // Both points lie at z 1.6, level with the middle of the doorway, so the way between them
    // leads through the obstacle.
    const Vector3 west{-4, 0, 1.6f}, east{4, 0, 1.6f};
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "an obstacle switched off cuts nothing";

    NavMeshAgent* agent = world.CreateGameObject("walker")->AddComponent<NavMeshAgent>();
    agent->speed = 2;
    ASSERT_TRUE(agent->Warp(west));
    ASSERT_TRUE(agent->SetDestination(east));
    // One step sets the agent going, so the obstacle appears with a path already in use.
    world.Step(1.0f / 60);

    obstacle->SetEnabled(true);
    // Read after switching on but before the next query. The version differs only after that
    // query, so the cut is made when the mesh is asked, with no step needed.
    const unsigned before = world.Get<NavMeshSystem>().version();
    ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, -0.25f) << "the way ends on this side of the doorway";
    EXPECT_NE(world.Get<NavMeshSystem>().version(), before);
    // The floor beside the doorway stays: the obstacle's floor was built apart.
    NavMeshHit hit;
    // This point is 0.2 m from the obstacle's face, less than the agent radius of 0.3. A static
    // box would have pushed the floor's edge back to about x -0.6, out of the 0.05 m reach.
    EXPECT_TRUE(NavMesh::SamplePosition({-0.5f, 0, 1.6f}, hit, 0.05f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-0.5f, 0, -1.0f}, hit, 0.05f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 1.6f}, hit, 0.05f, NavMesh::AllAreas));

    // The agent on its way plans again and stops short of the doorway.
    for (int i = 0; i < 6 * 60; ++i) {
        world.Step(1.0f / 60);
    }
    // Six seconds at speed 2 allow 12 m, more than the 8 m between the points, so an agent that
    // ignored the obstacle would be far past this limit.
    EXPECT_LT(agent->transform().position().x, -0.2f) << "walked through the obstacle";

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"carving switched off", [&] { obstacle->SetCarving(false); }},
        {"the component switched off", [&] { obstacle->SetCarving(true), obstacle->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases leave one switch off, so both are turned on again and the way is confirmed
        // shut before the next one opens it. Otherwise the second case could pass on what the
        // first left behind.
        obstacle->SetCarving(true);
        obstacle->SetEnabled(true);
        ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path));
        ASSERT_EQ(path.status, NavMeshPathStatus::PathPartial);
        c.open();
        ASSERT_TRUE(NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }
}

// An obstacle with flags only marks its floor: queries and agents that exclude one of its flags
// keep out, the others cross as before, and switching it off gives the way back to all.
TEST(NavScene, AnObstaclesFlagsKeepOutOnlyTheQueriesThatExcludeThem) {
    World world;
    world.MakeCurrent();
    world.sceneManager().RegisterScene("TwoRooms", [](World& w, Scene& s, std::string& e) {
        BuildTwoRoomScene(w, s, e);
        // Flags other than zero make the obstacle mark its floor instead of removing it.
        LockTheDoorway(w, s)->SetFlags(0x4);
        return true;
    });
    ASSERT_TRUE(world.sceneManager().LoadScene("TwoRooms"));
    auto* obstacle = world.FindObjectOfType<NavMeshObstacle>(true);
    NavMeshSystem& nav = world.Get<NavMeshSystem>();
    const Vector3 west{-4, 0, 1.6f}, east{4, 0, 1.6f};
    NavMeshAgent* agent = world.CreateGameObject("walker")->AddComponent<NavMeshAgent>();
    agent->speed = 2;
    // One shared bit is enough to keep out: 0x5 & 0x4 is 0x4. In the table below, 0x2 & 0x4 is 0,
    // so that query crosses.
    agent->excludeFlags = 0x4 | 0x1;
    ASSERT_TRUE(agent->Warp(west));
    ASSERT_TRUE(agent->SetDestination(east));
    world.Step(1.0f / 60);
    obstacle->SetEnabled(true);

    struct Case {
        int excludeFlags;
        NavMeshPathStatus status;
    } cases[] = {{0, NavMeshPathStatus::PathComplete},
                 {0x4, NavMeshPathStatus::PathPartial},
                 {0x1 | 0x4, NavMeshPathStatus::PathPartial},
                 {0x2, NavMeshPathStatus::PathComplete}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excludeFlags);
        NavMeshPath path;
        ASSERT_TRUE(
            nav.CalculatePath(west, east, NavMeshQueryFilter{NavMesh::AllAreas, c.excludeFlags}, path));
        EXPECT_EQ(path.status, c.status);
    }
    NavMeshHit hit;
    // The same point is found without a filter and refused with one, which shows that the floor is
    // still in the mesh and only marked.
    EXPECT_TRUE(nav.SamplePosition({0, 0, 1.6f}, hit, 0.05f, NavMesh::AllAreas));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 1.6f}, hit, 0.05f, NavMeshQueryFilter{NavMesh::AllAreas, 0x4}));

    for (int i = 0; i < 6 * 60; ++i) {
        world.Step(1.0f / 60);
    }
    EXPECT_LT(agent->transform().position().x, -0.2f) << "the agent crossed the floor it keeps out of";
    obstacle->SetEnabled(false);
    for (int i = 0; i < 6 * 60; ++i) {
        world.Step(1.0f / 60);
    }
    // No new destination is given: the agent must notice the change itself. From the doorway to x
    // 4 is a little over 4 m, well within the 12 m that six seconds allow.
    EXPECT_GT(agent->transform().position().x, 3.5f) << "the way back did not reach the agent";
}

}  // namespace

namespace {

TEST(NavScene, ContentSceneSetsTheMeshAndTheAgentUp) {
    // The component types are registered before the load, so that the scene's content can be
    // turned into physics and navigation components.
    RegisterPhysicsComponents(ComponentRegistry::Instance());
    RegisterNavComponents(ComponentRegistry::Instance());
    WorldOptions options;
    options.contentDir = STILLHOUSE_FIXTURES_DIR "/nav";
    World world(options);
    world.MakeCurrent();
    // No builder is registered under the name in this test, so the content scenes must be hooked
    // up before LoadScene asks for it.
    UseContentScenes(world);
    ASSERT_TRUE(world.sceneManager().LoadScene("TwoRooms"));
    ASSERT_TRUE(world.Get<NavMeshSystem>().hasMesh());
    EXPECT_FLOAT_EQ(world.Get<NavMeshSystem>().settings().agentRadius, 0.3f);

    GameObject* monster = world.Find("Monster");
    ASSERT_NE(monster, nullptr);
    NavMeshAgent* agent = monster->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 2);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);

    ASSERT_TRUE(agent->SetDestination({4, 0, -2}));
    // The status is read with no step in between, so the path is already planned when
    // SetDestination returns.
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    for (int i = 0; i < 60 * 10 && agent->remainingDistance() >= agent->stoppingDistance; ++i) {
        world.Step(1.0f / 60);
    }
    // The loop also ends after ten seconds, so this check tells arriving from running out of time.
    EXPECT_LT(agent->remainingDistance(), 0.5f);
    // Stopping 0.5 m short of x 4 leaves the monster near 3.5, so 3 proves that it crossed into
    // the other room with some slack.
    EXPECT_GT(monster->transform().position().x, 3);
}

}  // namespace
