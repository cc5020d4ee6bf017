/*
 * Gives the physics tests a fixture with a fresh World per test, helpers that place objects with
 * colliders in it, and a tolerant vector comparison. The helpers return raw pointers to objects
 * made in that world, so they must not be used once the fixture is gone.
 */
#pragma once
// Small scenes for the physics tests, built in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

class PhysicsScene : public ::testing::Test {
  protected:
    // Runs after the world member is constructed. The static Physics calls in the tests name no
    // world, so one has to be current first.
    PhysicsScene() { world.MakeCurrent(); }

    PhysicsWorld& physics() { return world.Get<PhysicsWorld>(); }

    GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The position is the box's centre and the size its full lengths: size 1 at z = 2.5 puts the
    // front face at z = 2.
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                     bool trigger = false) {
        auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    /// Runs one fixed step through the frame loop.
    void FixedStep() { world.Step(world.clock().fixedDeltaTime); }

    World world;
};

/// Writes every trigger callback its object hears as "enter:other" / "exit:other".
struct TriggerLog : Component {
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& other) override { Put("enter:", other); }
    void OnTriggerExit(Collider& other) override { Put("exit:", other); }
    // Each entry starts with the listener's own name, as in "door enter:ball", so several logs can
    // share one vector. Nothing is recorded while out is null.
    void Put(const char* what, Collider& other) {
        if (out) out->push_back(gameObject().name() + " " + what + other.gameObject().name());
    }
};

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points.
inline void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace physics_test
