#pragma once
// A rigid body: the colliders on its object and below it move with it. A dynamic body is
// moved by the physics step and writes its pose back to the transform after each step; a
// kinematic one is moved only by its transform (it still pushes dynamic bodies and takes
// part in trigger contacts).

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/serial/Fields.h"

namespace engine {

namespace physics_detail {
struct BodyProxy;
}

class Rigidbody final : public Component {
  public:
    static constexpr const char* TypeName = "Rigidbody";

    /// Kilograms; values below 1e-7 act as 1e-7.
    float mass() const { return _mass; }
    void SetMass(float kg);
    /// Each fixed step: v *= 1 / (1 + drag * dt).
    float drag() const { return _drag; }
    void SetDrag(float d) { _drag = d < 0 ? 0 : d; }
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d) { _angularDrag = d < 0 ? 0 : d; }
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value) { _useGravity = value; }
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool value);
    int constraints() const { return _constraints; }
    void SetConstraints(int bits);

    /// World space, m/s.
    const Vector3& velocity() const { return _velocity; }
    void SetVelocity(const Vector3& v) { _velocity = v; }
    /// World space, radians per second.
    const Vector3& angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const Vector3& w) { _angularVelocity = w; }

    /// Impulse and VelocityChange act at once (velocity() shows them); Force and Acceleration
    /// act over the next fixed step. Kinematic bodies ignore forces.
    void AddForce(const Vector3& v, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Fields<Rigidbody>& f);

  private:
    friend class PhysicsWorld;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _freezeRotation = false;
    int _constraints = 0;
    Vector3 _velocity{0};
    Vector3 _angularVelocity{0};
    Vector3 _pendingAcceleration{0};              // from Force and Acceleration, applied in the next step
    physics_detail::BodyProxy* _proxy = nullptr;  // owned by the PhysicsWorld while enabled
};

}  // namespace engine
