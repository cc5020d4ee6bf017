/*
 * Checks path planning, arrival, distance to the player, turning and the choice of random points,
 * on a flat floor with a navigation mesh except where a test leaves the mesh out. Most tests take
 * the navigation from a monster that holds a probe state, so no real behaviour moves it meanwhile.
 * Distance to the player is refreshed by stepping the world, while distance to a position is
 * worked out on request, so the order of Step and the checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/ProbeState.h"
#include "game/enemies/Room.h"
#include "support/MonsterWorld.h"

using Assets::Scripts::Enemies::EnemyNavigation;
using engine::Vector3;

namespace {

// Makes an empty object at the given place and returns its transform. The world owns it, so the
// pointer is good only until the object or the world is destroyed.
engine::Transform* Point(MonsterWorld& w, const Vector3& at) {
    engine::GameObject* go = w.world->CreateGameObject("Point");
    go->transform().SetPosition(at);
    return &go->transform();
}

}  // namespace

TEST(Navigation, NoWalkablePointWarnsWithBothVectors) {
    engine::World world;  // no floor: no navigation mesh at all
    engine::GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition({1, 0, -2.5f});
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    EnemyData data;
    // The null is the list of patrol points, which planning a path and measuring a distance do not
    // need.
    EnemyNavigation nav(nullptr, *agent, data);
    engine::log::CaptureSink log;
    EXPECT_FALSE(nav.CreatePath({3, 0.25f, 100}));
    // The message prints each coordinate with two decimals, so -2.5 must appear as -2.50.
    EXPECT_TRUE(log.Contains("Не смог найти путь от (1.00, 0.00, -2.50) до (3.00, 0.25, 100.00)"))
        << (log.lines().empty() ? "" : log.lines().back().text);
    // Without a path the distance is 0, not infinity, so a caller can't tell "unreachable" from
    // "already there" by this number alone.
    EXPECT_FLOAT_EQ(nav.GetDistanceToPosition({3, 0, 3}), 0);
}

TEST(Navigation, DistancesAndArrival) {
    MonsterWorld w;
    w.PlacePlayer({0, 0, 8});
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster, MonsterMoveType::Stop);
    EnemyNavigation& nav = monster->Navigation();
    // 100 is the starting value, which stands until a frame has measured the real distance.
    EXPECT_FLOAT_EQ(nav.GetDistanceToPlayer(), 100);  // before the first frame
    w.Step();
    EXPECT_NEAR(nav.GetDistanceToPlayer(), 8, 0.05f);
    EXPECT_TRUE(nav.IsChaseDistance() == (8 < w.data->ChaseDistance));

    // Off the mesh by less than 2 m: planned to the nearest walkable point.
    ASSERT_TRUE(nav.CreatePath({4, 1.5f, 0}));
    // 4 m and not the slanting 4.27 m: the target's height of 1.5 m is dropped when it is moved
    // onto the mesh.
    EXPECT_NEAR(nav.GetRemainingDistance(), 4, 0.05f);
    EXPECT_FALSE(nav.IsReachDestination());
    EXPECT_FALSE(nav.IsReachAttackDistance());
    monster->SetMoveType(MonsterMoveType::Run);
    // A path alone moves nothing while the type is Stop; the run speed set above is what carries
    // the monster there in these frames.
    w.Step(120);
    EXPECT_TRUE(nav.IsReachDestination());
    EXPECT_TRUE(nav.IsReachAttackDistance());

    // With a stopping distance of 0 the end of the path still counts as arrived.
    nav.SetStoppingDistance(0);
    // The monster now stands near (4, 0, 0), so this path is about 3 m long and not arrived at
    // when planned.
    ASSERT_TRUE(nav.CreatePath({4, 0, 3}));
    EXPECT_FALSE(nav.IsReachDestination());
    w.Step(120);
    EXPECT_TRUE(nav.IsReachDestination());
    EXPECT_FLOAT_EQ(nav.GetRemainingDistance(), 0);
}

// The per-frame distance needs a live player; without one the last value stands.
TEST(Navigation, DistanceToPlayerKeepsLastValueWithoutPlayer) {
    MonsterWorld w;
    w.PlacePlayer({0, 0, 6});
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster, MonsterMoveType::Stop);
    w.Step();
    const float last = monster->Navigation().GetDistanceToPlayer();
    // The distance is read before this and must survive three frames without a player, neither
    // falling to 0 nor going back to 100.
    w.world->Destroy(&w.character->gameObject());
    w.Step(3);
    EXPECT_FLOAT_EQ(monster->Navigation().GetDistanceToPlayer(), last);
}

TEST(Navigation, LookAtTurnsOnlyAboutTheVertical) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster, MonsterMoveType::Stop);
    EnemyNavigation& nav = monster->Navigation();
    nav.LookAt(*Point(w, {3, 5, 3}));
    const Vector3 f = monster->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    // Equal x and z offsets of 3 give a yaw of 45 degrees; the point's height of 5 has no part in
    // it.
    EXPECT_NEAR(engine::math::EulerAngles(monster->transform().rotation()).y, 45, 0.01f);
    // Straight above: no direction to turn to, so no turn (and no NaN).
    nav.LookAt(*Point(w, {0, 4, 0}));
    const Vector3 g = monster->transform().forward();
    EXPECT_FALSE(std::isnan(g.x));
    EXPECT_NEAR(glm::dot(f, g), 1, 1e-5f);
}

TEST(Navigation, PatrolPointsFarFromTheMonster) {
    MonsterWorld w;
    engine::GameObject* holder = w.world->CreateGameObject("Points");
    holder->SetActive(false);
    auto* points = holder->AddComponent<EnemyPoints>();
    points->_points = {Point(w, {1, 0, 1}), Point(w, {10, 0, 0})};
    holder->SetActive(true);
    // Both lists are set to the same object, so the level in the preferences can't change which
    // points are used.
    Enemy* monster = w.MakeMonster({0, 0, 0}, 0, [&](Enemy& m) {
        m._pathPoints = points;
        m._pathPointsFirstLevel = points;
    });
    Probe(*monster, MonsterMoveType::Stop);
    // 10 draws of 2 points: the near one (1.41 m) is never kept while the far one comes up.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(monster->Navigation().GetRandomPoint(), Vector3(10, 0, 0));
    }
    // All within 2.24 m: the 10th draw is taken, near or not.
    points->_points = {};
    EnemyPoints* near = nullptr;
    {
        engine::GameObject* h = w.world->CreateGameObject("Near");
        h->SetActive(false);
        near = h->AddComponent<EnemyPoints>();
        near->_points = {Point(w, {1, 0, 1})};
        h->SetActive(true);
    }
    // A second navigation on the same agent and tuning, differing only in its list, whose single
    // point is 1.41 m away.
    EnemyNavigation nearNav(near, *monster->navMeshAgent(), *w.data);
    EXPECT_EQ(nearNav.GetRandomPoint(), Vector3(1, 0, 1));
}

// Bad point lists are logged once, naming the object, and their bad entries never drawn.
TEST(Navigation, PointListsSkipMissingAndOffMeshEntries) {
    MonsterWorld w;
    engine::log::CaptureSink log;
    engine::GameObject* go = w.world->CreateGameObject("Patrol");
    go->SetActive(false);
    auto* points = go->AddComponent<EnemyPoints>();
    engine::Transform* gone = Point(w, {2, 0, 2});
    // One good point, one empty reference, one 30 m below the floor, and one that is good now but
    // destroyed later.
    points->_points = {Point(w, {5, 0, 5}), engine::Ref<engine::Transform>(), Point(w, {5, -30, 5}), gone};
    go->SetActive(true);
    // Two frames, yet the warning is counted once: the list is checked once, not on each frame.
    w.Step(2);
    EXPECT_EQ(log.Count("'Patrol': 2 of its 4 patrol points skipped (1 missing, 1 off the navigation mesh"),
              1);
    w.world->Destroy(&gone->gameObject());  // after the check: skipped when drawn
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(points->GetRandomPoint(), Vector3(5, 0, 5));
    }

    engine::GameObject* roomGo = w.world->CreateGameObject("Attic");
    auto* room = roomGo->AddComponent<Room>();
    // An empty room answers with the origin, which looks like any real point to a caller.
    EXPECT_EQ(room->GetRandomPoint(), Vector3(0));
    w.Step();
    EXPECT_EQ(log.Count("'Attic' has no key points"), 1);
    // Nothing here sets the layer, so the room component has put its own object on it.
    EXPECT_EQ(roomGo->layer(), engine::LayerMask::NameToLayer("Room"));
}

TEST(Navigation, RoomKeyPointsDrawnUniformly) {
    MonsterWorld w;
    engine::GameObject* go = w.world->CreateGameObject("Kitchen");
    auto* room = go->AddComponent<Room>();
    room->KeyPoints = {Point(w, {1, 0, 0}), Point(w, {2, 0, 0}), Point(w, {3, 0, 0})};
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const Vector3 p = room->GetRandomPoint();
        // The points differ only in x, at 1, 2 and 3, so x - 1 gives the counter's index.
        ++seen[static_cast<int>(p.x) - 1];
    }
    for (int n : seen) {
        // An even draw gives about 100 of 300 to each point; 60 leaves wide room for chance but
        // still catches a point that is rarely drawn.
        EXPECT_GT(n, 60);
    }
}
