/*
 * Drives one NavMeshAgent over the two-room fixture and checks its motion frame by frame: route,
 * speed, turning, stopping, pausing and warping. The fixture builds the mesh, then places the
 * agent in the left room at (-4, 0, -2), so a target in the right room forces a detour through the
 * doorway. Tests set a destination, step the world at 60 frames a second and compare position,
 * velocity and remaining distance with hand calculations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class NavAgent : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        const navfix::Soup soup = navfix::TwoRooms();
        // A failed build ends SetUp here with `agent` still null; gtest then skips the test body.
        ASSERT_TRUE(world.Get<NavMeshSystem>().Build(navfix::Settings(), soup.vertices, soup.indices));
        GameObject* go = world.CreateGameObject("monster");
        go->transform().SetPosition({-4, 0, -2});
        agent = go->AddComponent<NavMeshAgent>();
        // The same radius as in the fixture's build settings, by which the mesh is shrunk from the
        // walls.
        agent->radius = 0.3f;
    }
    Vector3 position() const { return agent->transform().position(); }
    /// Steps until the agent has stood still for a frame, at most `seconds`; returns the time taken.
    float WalkUntilStill(float seconds) {
        float t = 0;
        for (; t < seconds; t += kDt) {
            const Vector3 before = position();
            world.Step(kDt);
            // The first frame may be still without ending the walk. The final still frame is not
            // counted in the result, and a walk that never settles returns about `seconds`.
            if (glm::distance(before, position()) == 0 && t > 0) {
                break;
            }
            // Looks at the side of the wall before and after the step. z is read after the step,
            // which at 3.5 m/s is at most 0.06 m past the crossing.
            if ((before.x < 0) != (position().x < 0)) {
                const float z = position().z;
                EXPECT_TRUE(z > navfix::kDoorMinZ && z < navfix::kDoorMaxZ)
                    << "went through the wall at z " << z;
            }
        }
        return t;
    }
    World world;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavAgent, WalksThroughTheDoorwayAndStopsWithinItsStoppingDistance) {
    const Vector3 target{4, 0, -2};
    agent->speed = 3.5f;
    agent->acceleration = 8;
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    const float length = agent->remainingDistance();
    EXPECT_NEAR(length, agent->path().Length(), 1e-4f);
    // The straight distance is 8 m, so more than 10 shows that the path takes the detour.
    EXPECT_GT(length, 10);

    const float took = WalkUntilStill(10);
    EXPECT_LT(agent->remainingDistance(), agent->stoppingDistance);
    // Stops as soon as it is inside, not short of it nor at the very end.
    EXPECT_GT(agent->remainingDistance(), agent->stoppingDistance - 3.5f * kDt - 1e-3f);
    // Half a metre from the end only the last straight leg is left, so path length and straight
    // distance agree.
    EXPECT_NEAR(glm::distance(position(), target), agent->remainingDistance(), 0.01f);
    EXPECT_EQ(agent->velocity(), Vector3(0));
    // Time to cover the path at 3.5 m/s after 0.44 s of speeding up at 8 m/s^2.
    const float expected = (length - 0.5f) / 3.5f + 3.5f / (2 * 8);
    EXPECT_NEAR(took, expected, 0.1f);
}

TEST_F(NavAgent, SpeedsUpAtItsAccelerationAndTurnsAtItsAngularSpeed) {
    agent->speed = 2;
    agent->acceleration = 4;
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({-1, 0, -2}));  // due +x, the agent faces +z
    for (int i = 0; i < 15; ++i) {
        world.Step(kDt);  // 0.25 s
    }
    // After 0.25 s the speed is 4 * 0.25 = 1 m/s and the turn 90 * 0.25 = 22.5 degrees. The
    // velocity already points along +x, so the agent moves along its path without waiting for its
    // facing to catch up.
    EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 0.05f);
    EXPECT_NEAR(agent->velocity().z, 0, 1e-4f);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 22.5f, 1.0f);
    for (int i = 0; i < 45; ++i) {
        world.Step(kDt);  // 1 s
    }
    // One second in all: the turn has just reached 90 degrees, and the speed has been held at 2
    // since 0.5 s.
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 1e-3f);
    WalkUntilStill(3);
    EXPECT_NEAR(position().x, -1, 0.02f);
    EXPECT_NEAR(position().z, -2, 0.02f);
    EXPECT_NEAR(position().y, 0, 0.1f);  // the mesh floats up to a voxel above the floor
    EXPECT_NEAR(agent->remainingDistance(), 0, 1e-4f);
}

TEST_F(NavAgent, SpeedZeroStoppedOrPausedStaysInPlace) {
    ASSERT_TRUE(agent->SetDestination({4, 0, -2}));
    const float remaining = agent->remainingDistance();
    agent->speed = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
    }
    // Exact equality: with no speed the agent is not even shifted onto the mesh surface, and it
    // keeps its path and remaining distance.
    EXPECT_EQ(position(), Vector3(-4, 0, -2));
    EXPECT_EQ(agent->velocity(), Vector3(0));
    EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);

    agent->speed = 3;
    agent->isStopped = true;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);
    }
    EXPECT_EQ(position(), Vector3(-4, 0, -2));
    // isStopped holds the agent but keeps the path, so clearing the flag is enough to go on.
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    for (int i = 0; i < 60; ++i) {
        world.Step(kDt);  // up to full speed
    }
    EXPECT_NEAR(glm::length(agent->velocity()), 3, 1e-3f);

    // A paused game holds the agent where it is, and it goes on at the same speed afterwards.
    const Vector3 paused = position();
    world.clock().timeScale = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    EXPECT_EQ(position(), paused);
    world.clock().timeScale = 1;
    world.Step(kDt);
    // One frame at the full 3 m/s is 0.05 m. Starting again from rest would cover less, so this
    // shows that the speed outlived the pause.
    EXPECT_NEAR(glm::distance(position(), paused), 3 * kDt, 1e-3f);
}

TEST_F(NavAgent, PathStartsAtTheAgentAndCalculatePathLeavesItsOwnAlone) {
    ASSERT_TRUE(agent->SetDestination({4, 0, -2}));
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    // `own` refers to the agent's live path, whose first corner moves along with the agent;
    // `before` is a copy to compare with later.
    const NavMeshPath& own = agent->path();
    ASSERT_GE(own.corners.size(), 2u);
    EXPECT_EQ(own.corners.front(), position());
    EXPECT_NEAR(own.corners.back().x, 4, 0.05f);
    const NavMeshPath before = own;

    NavMeshPath other;
    ASSERT_TRUE(agent->CalculatePath({-5, 0, 2}, other));
    EXPECT_EQ(other.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(other.corners.back().x, -5, 0.05f);
    EXPECT_EQ(agent->path().corners, before.corners);

    // A failed request keeps the path the agent had.
    EXPECT_FALSE(agent->SetDestination({30, 0, 0}));
    EXPECT_FALSE(agent->SetPath(NavMeshPath{}));
    EXPECT_EQ(agent->path().corners, before.corners);

    // A path with one corner left has length 0.
    NavMeshPath here;
    ASSERT_TRUE(agent->CalculatePath(position(), here));
    ASSERT_TRUE(agent->SetPath(here));
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->path().Length(), 0);
}

TEST_F(NavAgent, WarpPlacesOnTheMeshAndDropsThePath) {
    ASSERT_TRUE(agent->SetDestination({4, 0, -2}));
    for (int i = 0; i < 30; ++i) {
        world.Step(kDt);
    }
    // The point is half a metre above the floor in the other room. The agent lands on the mesh
    // below it without walking there.
    ASSERT_TRUE(agent->Warp({3, 0.5f, 1}));
    EXPECT_NEAR(position().x, 3, 1e-3f);
    EXPECT_NEAR(position().y, 0, 0.1f);
    EXPECT_NEAR(position().z, 1, 1e-3f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->velocity(), Vector3(0));
    // A step after the warp must not pull the agent back towards its old path.
    world.Step(kDt);
    EXPECT_NEAR(position().x, 3, 1e-3f);

    // The sink has to exist before the failing call to catch its message.
    log::CaptureSink sink;
    const Vector3 at = position();
    EXPECT_FALSE(agent->Warp({30, 0, 0}));
    EXPECT_EQ(position(), at);
    EXPECT_TRUE(sink.Contains("cannot warp"));
}

}  // namespace
