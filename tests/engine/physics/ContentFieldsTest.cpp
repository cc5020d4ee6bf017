// Physics components as the content loader fills them: by their field names, including odd values.

#include <cmath>
#include <nlohmann/json.hpp>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/serial/ComponentRegistry.h"

namespace physics_test {
namespace {

struct Context final : LoadContext {
    std::vector<std::string> errors;
    void Error(std::string message) override { errors.push_back(std::move(message)); }
    void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
    std::shared_ptr<const void> LoadAsset(std::type_index, const nlohmann::json&) override { return nullptr; }
};

template <class T>
T* Load(GameObject* go, const char* json) {
    const ComponentType* type = ComponentRegistry::Instance().Find(TypeNameOf<T>());
    EXPECT_NE(type, nullptr) << TypeNameOf<T>();
    auto* c = go->AddComponent<T>();
    Context ctx;
    EXPECT_TRUE(ReadFields(*type->fields, c, nlohmann::json::parse(json), ctx));
    EXPECT_TRUE(ctx.errors.empty());
    return c;
}

using ContentFields = PhysicsScene;

TEST_F(ContentFields, ReadByNameAndOddValuesStaySafe) {
    RegisterPhysicsComponents(ComponentRegistry::Instance());
    GameObject* wall = Object("wall", {0, 0, 3});
    wall->SetActive(false);  // fields first, then the physics world sees it, as on a scene load
    auto* box =
        Load<BoxCollider>(wall, R"({"center": [0, 0, 0.5], "size": [-2, -2, -1], "isTrigger": false})");
    wall->SetActive(true);
    ExpectNear(box->size(), {-2, -2, -1});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, vec3::forward, hit, 10));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);  // a negative size acts as its size

    GameObject* odd = Object("odd", {10, 0, 0});
    odd->SetActive(false);
    auto* cap = Load<CapsuleCollider>(odd, R"({"radius": 0.5, "height": 0.2, "direction": 7})");
    auto* rb = Load<Rigidbody>(odd, R"({"mass": 0, "drag": -50, "angularDrag": -1, "useGravity": false,
                                        "isKinematic": false, "freezeRotation": true, "constraints": 0})");
    odd->SetActive(true);
    EXPECT_EQ(cap->shape().direction, 2);
    ExpectNear(cap->bounds().extents, {0.5f, 0.5f, 0.5f});  // never shorter than its caps
    rb->SetVelocity({1, 0, 0});
    FixedStep();
    FixedStep();
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);  // no drag below zero, and it still moves as a body
    EXPECT_GT(odd->transform().position().x, 10.0f);

    // Queries refuse broken input instead of walking the tree with it.
    const float nan = std::nanf("");
    EXPECT_FALSE(physics().Raycast({nan, 0, 0}, vec3::forward, hit, 10));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {nan, 0, 1}, hit, 10));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, vec3::forward, hit, nan));
}

}  // namespace
}  // namespace physics_test
