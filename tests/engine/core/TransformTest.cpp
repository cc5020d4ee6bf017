/*
 * Checks the world's basic bookkeeping: transform poses and parenting, searches for components and
 * tags, layer masks and seeded random numbers. The transform, search and layer tests each build a
 * small World of their own, so no state passes between them. Poses are compared with a tolerance,
 * while counts, orders and object identities are compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {
// Compares component by component, since rotations go through sines and cosines and rarely land on
// exact values.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, ChildFollowsParentPose) {
    World world;
    Transform& parent = world.CreateGameObject("p")->transform();
    Transform& child = world.CreateGameObject("c", &parent)->transform();
    parent.SetPosition({1, 0, 0});
    parent.SetRotation(math::Euler(0, 90, 0));
    child.SetLocalPosition({0, 0, 1});
    // The child's local (0, 0, 1) is turned by the parent's yaw to (1, 0, 0) and added to the
    // parent's (1, 0, 0), giving (2, 0, 0).
    ExpectNear(child.position(), {2, 0, 0});  // yaw 90 turns forward to +X
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST(Transform, SetParentKeepsOrDropsWorldPose) {
    World world;
    Transform& parent = world.CreateGameObject("p")->transform();
    parent.SetPosition({5, 0, 0});
    Transform& a = world.CreateGameObject("a")->transform();
    a.SetPosition({1, 2, 3});
    // With true the world position stays and the local one is worked out anew: 1 - 5 = -4 in x.
    a.SetParent(&parent, true);
    ExpectNear(a.position(), {1, 2, 3});
    ExpectNear(a.localPosition(), {-4, 2, 3});
    Transform& b = world.CreateGameObject("b")->transform();
    b.SetPosition({1, 2, 3});
    // With false the local values stay as they were and are read under the new parent: 1 + 5 = 6
    // in x.
    b.SetParent(&parent, false);
    ExpectNear(b.position(), {6, 2, 3});
}

TEST(Transform, WorldCountsPoseChangesNotReads) {
    World world;
    Transform& parent = world.CreateGameObject("p")->transform();
    Transform& child = world.CreateGameObject("c", &parent)->transform();
    Transform& other = world.CreateGameObject("o")->transform();
    // The counter is compared only as grown or not grown, so one change may add more than 1 to it.
    std::uint64_t seen = world.transformChanges();
    (void)child.position();
    (void)child.localToWorldMatrix();
    EXPECT_EQ(world.transformChanges(), seen);
    const unsigned childVersion = child.changeVersion();
    parent.SetPosition({1, 2, 3});
    EXPECT_GT(world.transformChanges(), seen);
    EXPECT_NE(child.changeVersion(), childVersion);  // an ancestor's move is the child's too
    // The unary + turns each lambda into a plain function pointer, which gives the list one
    // element type. The order matters: the last entry detaches the child from the parent that the
    // third gave it.
    for (auto change : {+[](Transform&t, Transform&) {
                            t.SetLocalScale({2, 2, 2});
                        },
                        +[](Transform&t, Transform&) { t.SetRotation(math::Euler(0, 45, 0)); },
                        +[](Transform&t, Transform&o) { t.SetParent(&o); },
                        +[](Transform&t, Transform&) { t.SetParent(nullptr, false); }}) {
        seen = world.transformChanges();
        change(child, other);
        EXPECT_GT(world.transformChanges(), seen);
    }
    World second;  // another world's moves are not this one's
    seen = world.transformChanges();
    second.CreateGameObject("s")->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(world.transformChanges(), seen);
}

TEST(Transform, SiblingOrderAndLookAt) {
    World world;
    Transform& parent = world.CreateGameObject("p")->transform();
    Transform& a = world.CreateGameObject("a", &parent)->transform();
    Transform& b = world.CreateGameObject("b", &parent)->transform();
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &b);
    b.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.Find("a"), &a);
    a.LookAt(Vector3{0, 0, -5});
    ExpectNear(a.forward(), {0, 0, -1});
}

TEST(Finding, ComponentsInChildrenDepthFirstAndTags) {
    struct Marker : Component {};
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* c1 = world.CreateGameObject("c1", &root->transform());
    GameObject* c1a = world.CreateGameObject("c1a", &c1->transform());
    GameObject* c2 = world.CreateGameObject("c2", &root->transform());
    Marker* m0 = root->AddComponent<Marker>();
    Marker* m1a = c1a->AddComponent<Marker>();
    Marker* m2 = c2->AddComponent<Marker>();
    // Depth first: c1a, a grandchild, comes before c2, and the root's own component leads.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{m0, m1a, m2}));
    // Switching off c1 hides the marker on c1a as well, though c1a itself was never switched off.
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{m0, m2}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
    c2->SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), c2);
    c2->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    // Only m0 is left: c1a sits under the inactive c1, and c2 is inactive itself.
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);

    // The buffer form replaces what the buffer held and keeps its storage for the next search.
    std::vector<Marker*> found{m2, m2, m2, m2};
    // The buffer starts with four entries and no search finds more than three, so its storage
    // never has to grow or move.
    const Marker* const* storage = found.data();
    world.FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Marker*>{m0}));
    world.FindObjectsOfType(found, true);
    EXPECT_EQ(found, (std::vector<Marker*>{m0, m1a, m2}));
    EXPECT_EQ(found.data(), storage);
}

TEST(Layers, MasksFromNames) {
    World world;
    world.layers().SetName(8, "Interaction");
    EXPECT_EQ(world.layers().NameToLayer("Interaction"), 8);
    EXPECT_EQ(world.layers().NameToLayer("Nope"), -1);
    // The unknown name adds no bit; the -1 from NameToLayer must not end up as a shift.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Interaction", "Nope"}), (1u << 0) | (1u << 8));
}

TEST(Random, SeededAndRanges) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.Range(1.f, 2.f);
        // The value is dropped, but the draw keeps b in step with a for the next round.
        b.Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        // The float range may return its upper end, whereas the integer range stops short of it.
        EXPECT_LE(f, 2.f);
    }
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
