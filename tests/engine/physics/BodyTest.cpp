/*
 * Checks how rigid bodies and colliders move, touch and report their shape, by stepping small
 * scenes and comparing the result with values worked out by hand. Scenes are mostly built through
 * the shared fixture's helpers and advanced with FixedStep, which the drag figures put at 0.02 s;
 * the friction test makes its own worlds instead. Results are read back through the body's
 * velocity, the object's transform and sometimes a ray, so the simulation and the transform have
 * to agree. The later tests drop the stepping and examine collider bounds and triangles directly.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using Bodies = PhysicsScene;

// Gravity is off, so a ball on its own moves only by what the test gives it. The 0.5 radius is
// relied on by the resting height and contact distances below.
Rigidbody* FreeBall(GameObject* go) {
    go->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
}

TEST_F(Bodies, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
    Rigidbody* rb = FreeBall(Object("ball", {0, 0, 0}));
    rb->SetMass(2);
    // An impulse is divided by mass, 4 / 2 = 2, and shows before any step. The VelocityChange
    // below ignores mass: 1 adds a full 1 although the mass is 2.
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    ExpectNear(rb->velocity(), {2, 0, 0}, 1e-6f);
    rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    ExpectNear(rb->velocity(), {2, 1, 0}, 1e-6f);
    // Forces act over the step: 10 N on 2 kg for 0.02 s.
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({10, 0, 0}, ForceMode::Force);
    ExpectNear(rb->velocity(), {0, 0, 0}, 1e-6f);
    physics().Simulate(0.02f);
    ExpectNear(rb->velocity(), {0.1f, 0, 0}, 1e-5f);
    // The step updates velocity first and moves with the new value: 0.1 * 0.02 = 0.002. Moving
    // with the old velocity would leave the ball at 0.
    ExpectNear(rb->transform().position(), {0.002f, 0, 0}, 1e-5f);
    physics().Simulate(0.02f);
    ExpectNear(rb->velocity(), {0.1f, 0, 0}, 1e-5f);  // the force was spent
}

TEST_F(Bodies, DragSlowsByTheExactFormulaEachStep) {
    Rigidbody* rb = FreeBall(Object("ball", {0, 0, 0}));
    rb->SetDrag(2);
    rb->SetVelocity({10, 0, 0});
    FixedStep();
    // Drag divides the velocity by 1 + drag * step, here 1 + 2 * 0.02 = 1.04, giving about 9.615.
    // Multiplying by 1 - 0.04 would give 9.6 and fail the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10.0f / 1.04f, 1e-4f);
    FixedStep();
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.04f * 1.04f), 1e-4f);
    // Position sums the velocities after drag: 0.02 * (9.615 + 9.246) is about 0.377.
    EXPECT_NEAR(rb->transform().position().x, 0.02f * (10.0f / 1.04f + 10.0f / (1.04f * 1.04f)), 1e-4f);
}

TEST_F(Bodies, FallsOntoFloorAndWritesPoseBack) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = Object("ball", {0, 2, 0});
    Rigidbody* rb = FreeBall(go);
    rb->SetUseGravity(true);
    rb->SetFreezeRotation(true);
    // The floor's top is at y = 0, so the ball's centre falls 1.5 to rest at its radius, 0.5. That
    // takes about 0.55 s of the 3 s run; the rest lets it settle.
    for (int i = 0; i < 150; ++i) FixedStep();
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.1f);
    // A ray sees the ball where the transform says it is.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, vec3::down, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
    EXPECT_NEAR(hit.point.y, go->transform().position().y + 0.5f, 1e-3f);
}

// A box sliding on a floor loses mu * g each second, mu the product of the two frictions; the
// same box rests on a ramp whose slope that friction holds and slides down a steeper one.
TEST_F(Bodies, FrictionIsTheProductOfBothSidesAndHoldsOnSlopes) {
    struct Case {
        float box, floor;
    };
    // Equal frictions of 0.5 tell the product, 0.25, from a mean or minimum, which would both give
    // 0.5. The zero case shows that one smooth side removes all friction.
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.2f, 0.5f}, Case{1.2f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.box << " on " << c.floor);
        World w;
        w.MakeCurrent();
        GameObject* floor = w.CreateGameObject("floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        auto* ground = floor->AddComponent<BoxCollider>();
        ground->SetSize({100, 1, 100});
        ground->SetFriction(c.floor);
        GameObject* go = w.CreateGameObject("box");
        go->transform().SetPosition({0, 0.25f, 0});
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
        go->GetComponent<BoxCollider>()->SetFriction(c.box);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        for (int i = 0; i < 10; ++i) w.Step(0.02f);  // settles
        rb->SetVelocity({3, 0, 0});
        for (int i = 0; i < 10; ++i) w.Step(0.02f);
        // Ten steps are 0.2 s, so the expected speeds are about 2.51, 1.82 and 3.
        EXPECT_NEAR(rb->velocity().x, 3 - c.box * c.floor * 9.81f * 0.2f, 0.1f);
    }
    for (const float degrees : {20.f, 40.f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        World w;
        w.MakeCurrent();
        GameObject* ramp = w.CreateGameObject("ramp");
        ramp->transform().SetRotation(math::Euler(0, 0, degrees));
        ramp->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* go = w.CreateGameObject("box");
        go->transform().SetRotation(math::Euler(0, 0, degrees));
        // Placed along the ramp's own up direction: 0.5 half ramp + 0.25 half box + 0.01 gap, so
        // the box starts just clear of the surface.
        go->transform().SetPosition(ramp->transform().TransformPoint({0, 0.76f, 0}));
        go->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
        go->GetComponent<BoxCollider>()->SetFriction(
            1.2f);  // 0.6 with the ramp's default: holds up to 31 degrees
        go->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        for (int i = 0; i < 20; ++i) w.Step(0.02f);
        // Measured only after 0.4 s, so the small drop onto the ramp does not count as sliding.
        const Vector3 start = go->transform().position();
        for (int i = 0; i < 100; ++i) w.Step(0.02f);
        const float slid = glm::length(go->transform().position() - start);
        if (degrees < 31) {
            EXPECT_LT(slid, 0.01f);
        } else {
            EXPECT_GT(slid, 1.0f);
        }
    }
}

// A capsule sliding along a floor keeps its contact: it never drops a step of free fall.
TEST_F(Bodies, ASlidingCapsuleStaysOnTheFloor) {
    Box("floor", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* go = Object("capsule", {0, 0.9f, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    capsule->SetFriction(1.2f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(60);
    rb->SetFreezeRotation(true);
    for (int i = 0; i < 25; ++i) FixedStep();
    float lowest = 0;
    for (int i = 0; i < 600; ++i) {
        // Friction would slow the capsule, so the forward speed is set again before each step. The
        // vertical speed is passed through unchanged, otherwise a fall would be hidden.
        rb->SetVelocity({0, rb->velocity().y, 2});
        FixedStep();
        lowest = std::min(lowest, rb->velocity().y);
    }
    // A single step of free fall would reach -9.81 * 0.02, about -0.196, well beyond this limit.
    EXPECT_GT(lowest, -0.05f);
    EXPECT_NEAR(go->transform().position().y, 0.9f, 0.005f);
}

// 50 Hz steps under 60 Hz frames: drawn, a body moving steadily covers the same ground every
// frame, one step behind its true pose, which is back once drawing ends; a body warped since
// its last step is drawn where it now is.
TEST_F(Bodies, DrawnBetweenStepsInsideADrawScope) {
    Rigidbody* rb = FreeBall(Object("ball", {0, 0, 0}));
    rb->SetVelocity({3, 0, 0});
    Transform& t = rb->transform();
    std::vector<float> drawn;
    for (int frame = 0; frame < 13; ++frame) {
        world.Step(1.f / 60.f);
        const Vector3 truth = t.position();
        {
            const World::DrawScope scope(world);
            drawn.push_back(t.position().x);
            EXPECT_LE(t.position().x, truth.x + 1e-5f);
            // At most one step of travel behind: 3 * 0.02 = 0.06.
            EXPECT_GE(t.position().x, truth.x - 3 * 0.02f - 1e-5f);
        }
        // Compared exactly, since closing the scope has to restore the pose itself and not a close
        // approximation.
        EXPECT_EQ(t.position(), truth);
    }
    // The first difference is skipped: a 1/60 s frame is shorter than a step, so frame 0 has
    // nothing to blend yet and the ball is drawn at its start. Even motion of 0.05 per frame shows
    // from the next pair on.
    for (size_t i = 2; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 3.f / 60.f, 1e-4f) << "frame " << i;
    }
    t.SetPosition({10, 0, 0});
    const World::DrawScope scope(world);
    EXPECT_EQ(t.position(), Vector3(10, 0, 0));
}

TEST_F(Bodies, KinematicSwitchFollowsTransformAndPushes) {
    GameObject* go = Object("lift", {0, 0, 0});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    FixedStep();
    EXPECT_LT(go->transform().position().y, 0);  // dynamic: gravity pulls
    rb->SetIsKinematic(true);
    go->transform().SetPosition({0, 10, 0});
    // The box was already falling when it became kinematic; neither that speed nor gravity may
    // move it from where the transform was put.
    for (int i = 0; i < 5; ++i) FixedStep();
    ExpectNear(go->transform().position(), {0, 10, 0}, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, vec3::down, hit, 20));
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);

    // Moving into a resting dynamic ball pushes it away.
    GameObject* ballObject = Object("ball", {1.2f, 10, 0});
    Rigidbody* ball = FreeBall(ballObject);
    FixedStep();
    // The box moves 0.05 per step, or 2.5 per second. Its right face starts at 0.5 and meets the
    // ball's edge at 0.7 around the fourth move, then keeps pushing.
    for (int i = 1; i <= 10; ++i) {
        go->transform().SetPosition({0.05f * static_cast<float>(i), 10, 0});
        FixedStep();
    }
    EXPECT_GT(ball->velocity().x, 0.5f);
    EXPECT_GT(ballObject->transform().position().x, 1.2f);

    rb->SetIsKinematic(false);
    const float y = go->transform().position().y;
    // Five steps of gravity from rest drop it about 0.059, so 0.01 leaves a wide margin.
    for (int i = 0; i < 5; ++i) FixedStep();
    EXPECT_LT(go->transform().position().y, y - 0.01f);
}

TEST_F(Bodies, TeleportingADynamicBodyMovesIt) {
    GameObject* go = Object("ball", {0, 0, 0});
    Rigidbody* rb = FreeBall(go);
    rb->SetVelocity({1, 0, 0});
    FixedStep();
    go->transform().SetPosition({0, 0, 20});
    FixedStep();
    // The new x of 0 replaces the 0.02 from the first step, and the kept velocity adds 0.02 again.
    // A teleport changes the position but not the velocity.
    ExpectNear(go->transform().position(), {0.02f, 0, 20}, 1e-4f);
}

// The start of the name picks the collider in the test body: box, sphere, and otherwise capsule. A
// new row has to follow that naming.
struct BoundsCase {
    const char* name;
    Vector3 scale;
    Vector3 euler;
    Vector3 expectCenter;
    Vector3 expectExtents;
};

class ColliderBounds : public PhysicsScene, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBounds, MatchTheShapeInWorldSpace) {
    const BoundsCase& c = GetParam();
    GameObject* go = Object("thing", {1, 2, 3});
    go->transform().SetLocalScale(c.scale);
    go->transform().SetEulerAngles(c.euler);
    Collider* collider = nullptr;
    const std::string n = c.name;
    if (n.rfind("box", 0) == 0) {
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize({1, 2, 4});
        b->SetCenter({0, 1, 0});
        collider = b;
    } else if (n.rfind("sphere", 0) == 0) {
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        collider = go->GetComponent<SphereCollider>();
    } else {
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        cap->SetHeight(3);
        cap->SetDirection(0);
        collider = cap;
    }
    const Bounds b = collider->bounds();
    ExpectNear(b.center, c.expectCenter);
    ExpectNear(b.extents, c.expectExtents);
    collider->SetEnabled(false);
    ExpectNear(collider->bounds().center, c.expectCenter);  // still where the shape is
}

// The object sits at (1, 2, 3) and the box centre is offset by (0, 1, 0), which scales too:
// box_scaled gives y = 2 + 2 * 1 = 4. A sphere takes the largest scale on all axes, 0.5 * 3 = 1.5.
// The capsule's height includes its caps, so half of 3 is 1.5 along its axis.
INSTANTIATE_TEST_SUITE_P(
    Table, ColliderBounds,
    ::testing::Values(BoundsCase{"box_plain", {1, 1, 1}, {0, 0, 0}, {1, 3, 3}, {0.5f, 1, 2}},
                      BoundsCase{"box_scaled", {2, 2, 2}, {0, 0, 0}, {1, 4, 3}, {1, 2, 4}},
                      BoundsCase{"box_turned", {1, 1, 1}, {0, 90, 0}, {1, 3, 3}, {2, 1, 0.5f}},
                      BoundsCase{"sphere_stretched", {1, 3, 1}, {0, 0, 0}, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
                      BoundsCase{"capsule_x", {1, 1, 1}, {0, 0, 0}, {1, 2, 3}, {1.5f, 0.5f, 0.5f}},
                      BoundsCase{"capsule_x_turned", {1, 1, 1}, {0, 0, 90}, {1, 2, 3}, {0.5f, 1.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, WorldTrianglesFaceOutwardAndStayInBounds) {
    GameObject* go = Object("thing", {1, 2, 3});
    go->transform().SetEulerAngles({10, 20, 30});
    go->transform().SetLocalScale({1, 2, 1});
    std::vector<Collider*> colliders{go->AddComponent<BoxCollider>(), go->AddComponent<SphereCollider>(),
                                     go->AddComponent<CapsuleCollider>()};
    for (Collider* c : colliders) {
        // The far-off vertex and its index stand for earlier content. New indices must be offset
        // past it, since a triangle using vertex 0 would upset the checks below; the loops
        // therefore start at 1.
        std::vector<Vector3> v{{9, 9, 9}};  // appends after what is there
        std::vector<int> idx{0};
        c->AppendWorldTriangles(v, idx);
        ASSERT_GT(idx.size(), 1u);
        ASSERT_EQ((idx.size() - 1) % 3, 0u);
        const Bounds b = c->bounds();
        for (size_t i = 1; i < idx.size(); i += 3) {
            const Vector3 &a = v[idx[i]], &bb = v[idx[i + 1]], &cc = v[idx[i + 2]];
            // The winding's normal must point away from the bounds centre. This test works because
            // the three shapes are convex around that centre.
            EXPECT_GT(glm::dot(glm::cross(bb - a, cc - a), (a + bb + cc) / 3.0f - b.center), 0)
                << c->typeName();
        }
        for (size_t i = 1; i < v.size(); ++i) {
            const Bounds grown{b.center, b.extents + Vector3(1e-4f)};
            EXPECT_TRUE(grown.Contains(v[i])) << c->typeName();
        }
    }
    // A box gives its 12 triangles; the top face of a flat floor points up, as navigation expects.
    GameObject* floor = Object("floor", {0, 0, 0});
    std::vector<Vector3> v;
    std::vector<int> idx;
    floor->AddComponent<BoxCollider>()->AppendWorldTriangles(v, idx);
    EXPECT_EQ(v.size(), 8u);
    EXPECT_EQ(idx.size(), 36u);
    int up = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        // The cross product's length is twice the triangle's area, so a triangle on a unit top
        // face gives y = 1, while side faces give 0 and the bottom -1.
        if (glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]).y > 0.5f) ++up;
    }
    EXPECT_EQ(up, 2);
}

}  // namespace
}  // namespace physics_test
