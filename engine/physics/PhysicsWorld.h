#pragma once
// The physics of one World over one Bullet dynamics world: steps once per fixed step, then
// delivers trigger enter/leave; answers ray, sphere and line casts. Bullet stays inside this
// service. Queries sync moved colliders lazily, so they see transforms as they are now; while
// nothing in the world has moved since the last sync, that costs one comparison. Inside a
// World::DrawScope each dynamic body stands where it was between its last two steps, as far
// as the frame's time lies past the last one (one step behind, never ahead of the truth).

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
  public:
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    void OnPhase(FramePhase phase) override;

    /// m/s², world space; default (0, -9.81, 0).
    const Vector3& gravity() const { return _gravity; }
    void SetGravity(const Vector3& g) { _gravity = g; }
    /// Whether queries told UseGlobal count trigger volumes; true by default.
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { _queriesHitTriggers = value; }

    /// Nearest hit along a ray; `direction` need not be unit. Rays starting inside a convex
    /// collider do not report it. Layer 2 is never hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit of a swept sphere; colliders the sphere overlaps at its start are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                    QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit on the segment from start to end.
    bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                  std::uint32_t layerMask = AllLayers,
                  QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Every hit along a ray, nearest first, into `hits` (cleared first; reuse it to avoid allocation).
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                   QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, into `colliders` (cleared first).
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& colliders,
                      std::uint32_t layerMask = AllLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    /// Brings the physics world up to date with moved transforms; queries and steps call it.
    void SyncTransforms();
    /// One physics step of `dt` seconds and its trigger callbacks (the frame loop calls this
    /// with the fixed step).
    void Simulate(float dt);

    // Called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);

    struct Impl;

  private:
    World& _world;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
