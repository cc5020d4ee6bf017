/*
 * Checks rays, sphere casts, line casts and overlaps against colliders placed at known distances.
 * The tests seldom take a step: they change the scene and query straight away, because a query has
 * to see the current transforms, layers and switches by itself. Most go through the static Physics
 * functions, which work on the fixture's current world. Expected distances follow from box centres
 * and half sizes, so moving a box in a test changes the numbers below it.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using Queries = PhysicsScene;

TEST_F(Queries, RayReachesBoxFaceOnlyWhenLongEnough) {
    Box("wall", {0, 0, 2.5f}, {1, 1, 1});  // front face at z = 2
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 1.9f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 2.1f));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    ExpectNear(hit.point, {0, 0, 2});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    // With no rigid body on the object, the hit's transform is the collider's own.
    // HitNamesTheRigidBodyTransformAndChildCollider covers the other case.
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    // The direction need not be unit; the distance is still in metres.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 10}, hit, 2.1f));
    // If the direction's length of 10 were left in, the wall would come out at 0.2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

TEST_F(Queries, LineAndDegenerateQueries) {
    Box("wall", {0, 0, 2.5f}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 1.9f}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 5}, hit));
    // The distance is in metres from the start, not the fraction 0.4 of the 5 m line.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    // Queries with no length, no direction, a negative reach or a negative radius report no hit,
    // so callers may pass such values without checking first.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, -1));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, vec3::forward, hit));
    // A ray from inside a solid does not report it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 2.5f}, vec3::forward, hit, 10));
    // Infinite reach is fine.
    EXPECT_TRUE(Physics::Raycast({0, 0, -50}, vec3::forward, hit));
}

// One ray meets the target at 2 and, if that is not seen, a backstop at 6, so the distance alone
// tells which box was hit.
struct MaskCase {
    const char* name;
    int layer;
    bool trigger;
    // Bit n set lets the query see layer n.
    std::uint32_t mask;
    QueryTriggerInteraction qti;
    bool globalHitsTriggers;
    float expectDistance;  // < 0: no hit
};

class MaskRules : public PhysicsScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskRules, DecideWhatARaySees) {
    const MaskCase& c = GetParam();
    // The world-wide switch counts only under UseGlobal. In the table, Collide sees a trigger with
    // it off, and Ignore passes through one with it on.
    physics().SetQueriesHitTriggers(c.globalHitsTriggers);
    Box("target", {0, 0, 2.5f}, {1, 1, 1}, c.layer, c.trigger);
    Box("backstop", {0, 0, 6.5f}, {1, 1, 1}, 9);  // face at 6, on layer 9
    RaycastHit hit;
    const bool got = physics().Raycast({0, 0, 0}, vec3::forward, hit, 20, c.mask, c.qti);
    if (c.expectDistance < 0) {
        EXPECT_FALSE(got) << hit.distance;
    } else {
        ASSERT_TRUE(got);
        EXPECT_NEAR(hit.distance, c.expectDistance, 1e-4f);
    }
}

// All sets every layer bit, yet the ignore_raycast_layer case still expects the ray to pass a
// target on layer 2.
constexpr std::uint32_t All = ~0u;
// Clears the backstop's bit, so a ray that passes the target hits nothing at all.
constexpr std::uint32_t NoBackstop = ~(1u << 9);
using QTI = QueryTriggerInteraction;

INSTANTIATE_TEST_SUITE_P(
    Table, MaskRules,
    ::testing::Values(MaskCase{"solid_all", 0, false, NoBackstop, QTI::UseGlobal, true, 2},
                      MaskCase{"mask_excludes", 8, false, NoBackstop & ~(1u << 8), QTI::UseGlobal, true, -1},
                      MaskCase{"mask_excludes_reaches_behind", 8, false, ~(1u << 8), QTI::UseGlobal, true, 6},
                      MaskCase{"ignore_raycast_layer", 2, false, All, QTI::Collide, true, 6},
                      MaskCase{"trigger_global_true", 0, true, NoBackstop, QTI::UseGlobal, true, 2},
                      MaskCase{"trigger_global_false", 0, true, All, QTI::UseGlobal, false, 6},
                      MaskCase{"trigger_ignore", 0, true, All, QTI::Ignore, true, 6},
                      MaskCase{"trigger_collide", 0, true, All, QTI::Collide, false, 2},
                      MaskCase{"solid_ignore_triggers", 0, false, All, QTI::Ignore, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Queries skip their walk over the colliders while nothing in the world moved; any move
// since, however far up the hierarchy and however many queries later, still counts.
TEST_F(Queries, MovesBetweenQueriesCountAfterQuietOnes) {
    // The box hangs under the holder, so the move below changes its place in the world without
    // touching its own transform.
    GameObject* holder = Object("holder", {0, 0, 0});
    BoxCollider* box = Box("box", {0, 0, 2.5f}, {1, 1, 1});
    box->transform().SetParent(&holder->transform());
    GameObject* cart = Object("cart", {0, 0, 6});
    RaycastHit hit;
    for (int i = 0; i < 3; ++i) {  // nothing moves: same answer each time
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
        EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    }
    // Moving the parent by 1 carries the box to z = 3.5 and its face to 3.
    holder->transform().SetPosition({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Asked twice, because a query that skips its walk must go on using the updated place and not
    // fall back to an older one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Passing false keeps the local position and lets the world position change: 6 + 2.5 = 8.5, so
    // the face is at 8.
    box->transform().SetParent(&cart->transform(), false);  // local (0, 0, 2.5) under the cart
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // A collider added while nothing else moves is seen at once, and so is its first move.
    BoxCollider* near = Box("near", {0, 0, 1.5f}, {1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
    EXPECT_EQ(hit.collider, near);
    // Moved sideways out of the ray, so the box under the cart is the nearest again.
    near->transform().SetPosition({5, 0, 1.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 20));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
}

// Changes one property at a time and queries after it with no step between, so each result belongs
// to the change just before it.
TEST_F(Queries, LayerChangeAndMovesCountAtOnce) {
    BoxCollider* box = Box("door", {0, 0, 2.5f}, {1, 1, 1});
    const std::uint32_t mask = ~(1u << 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    // Layer 8 is the one the mask leaves out, so the box vanishes for this query although it has
    // not moved.
    box->gameObject().SetLayer(8);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    box->gameObject().SetLayer(0);
    box->transform().SetPosition({0, 0, 4.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    // Scale and a new size take effect as well.
    box->transform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Size and scale multiply: 2 * 3 = 6 deep, so the face is at 4.5 - 3 = 1.5.
    box->SetSize({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
    box->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10, mask));
}

TEST_F(Queries, HitNamesTheRigidBodyTransformAndChildCollider) {
    GameObject* body = Object("monster", {0, 0, 3});
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* part = world.CreateGameObject("arm", &body->transform());
    part->transform().SetLocalPosition({0, 0, -0.5f});
    part->AddComponent<BoxCollider>();  // faces z = 2 .. 3 in world
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->gameObject(), part);
    // The transform is that of the body the collider belongs to, so a caller gets the monster,
    // while hit.collider still tells which part was struck.
    EXPECT_EQ(hit.transform, &body->transform());
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(Queries, SphereCastFindsSlopeNormal) {
    BoxCollider* slope = Box("slope", {0, 0, 0}, {20, 1, 20});
    slope->transform().SetRotation(math::Euler(30, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.3f, vec3::down, hit, 10));
    const Vector3 up = math::Euler(30, 0, 0) * vec3::up;
    ExpectNear(hit.normal, up);
    EXPECT_NEAR(math::Angle(hit.normal, vec3::up), 30.0f, 0.05f);
    // The sphere stops where it touches the plane 0.5 above the centre along its normal.
    const float expected = (0.5f + 0.3f) / up.y;
    // The sphere's centre stops 0.5 + 0.3 = 0.8 from the slope's middle, measured along the
    // normal. Straight up that is 0.8 / cos 30, about 0.924, so the cast travels about 4.076.
    EXPECT_NEAR(hit.distance, 5.0f - expected, 1e-3f);
    // The hit point lies on the slope's surface, 0.5 along the normal, and not at the sphere's
    // centre.
    EXPECT_NEAR(glm::dot(hit.point, up), 0.5f, 1e-3f);
}

TEST_F(Queries, SphereCastSkipsWhatItStartsIn) {
    // The player's own capsule surrounds the cast's start; the floor below is what it finds.
    GameObject* player = Object("player", {0, 1, 0});
    player->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    RaycastHit hit;
    // The cast sphere of radius 0.45 starts wholly inside the capsule of radius 0.5, which is
    // therefore skipped even though nothing filters it out by layer.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.45f, vec3::down, hit, 0.6f, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "floor");
    // The sphere's lowest point starts at 1 - 0.45 = 0.55 above the floor, just within the reach
    // of 0.6.
    EXPECT_NEAR(hit.distance, 0.55f, 1e-3f);
    ExpectNear(hit.normal, vec3::up);
    // Starting inside the floor reports nothing either.
    EXPECT_FALSE(Physics::SphereCast({0, -0.5f, 0}, 0.2f, vec3::down, hit, 0.2f));
}

TEST_F(Queries, AllHitsAndOverlaps) {
    Box("a", {0, 0, 2.5f}, {1, 1, 1});
    Box("b", {0, 0, 5.5f}, {1, 1, 1}, 0, true);
    Box("c", {0, 0, 8.5f}, {1, 1, 1}, 2);
    std::vector<RaycastHit> hits;
    // The box on layer 2 is left out under the default mask, while the trigger counts. The hits
    // are expected nearest first.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, vec3::forward, hits, 20), 2);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "a");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "b");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, vec3::forward, hits, 20, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore),
              1);
    std::vector<Collider*> found;
    // Radius 1.6 around z = 4 covers 2.4 to 5.6 and reaches both a (2 to 3) and b (5 to 6). Radius
    // 0.9 covers 3.1 to 4.9 and falls in the gap between them.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 1.6f, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.9f, found), 0);
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 4}, 1.6f, found, Physics::AllLayers, QueryTriggerInteraction::Ignore),
        1);
}

TEST_F(Queries, MeshColliderIsTwoSidedAndSurvivesBadIndices) {
    auto* mesh = Object("wall", {0, 0, 3})->AddComponent<MeshCollider>();
    // Two triangles form a flat square with no thickness. A ray from either side hits it, and the
    // normal turns towards the side the ray came from.
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, vec3::forward, hit, 10));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, vec3::back, hit, 10));
    ExpectNear(hit.normal, {0, 0, 1});

    log::CaptureSink capture;
    auto* broken = Object("broken", {5, 0, 3})->AddComponent<MeshCollider>();
    // With three vertices, index 7 is out of range and the final 4 belongs to no full triangle.
    // The first triangle is still good and must keep working, which is why the ray is aimed inside
    // it, at local (0.5, -0.5).
    broken->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, {0, 1, 2, 0, 1, 7, 4});
    ASSERT_TRUE(Physics::Raycast({5.5f, -0.5f, 0}, vec3::forward, hit, 10));
    EXPECT_EQ(&hit.collider->gameObject(), &broken->gameObject());
    // The message carries the object's name, so a bad mesh can be traced to its place in a scene.
    EXPECT_TRUE(capture.Contains("MeshCollider on 'broken'"));
    auto* empty = Object("empty", {9, 0, 3})->AddComponent<MeshCollider>();
    // With no vertices, none of the indices is valid, so the collider has nothing to hit.
    empty->SetMesh({}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({9, 0, 0}, vec3::forward, hit, 10));
}

}  // namespace
}  // namespace physics_test
