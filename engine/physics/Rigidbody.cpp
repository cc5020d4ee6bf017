/*
 * Holds a body's settings and motion, and tells the PhysicsWorld about setting changes that matter
 * to it. The mass, kinematic and freeze setters call BodyChanged only while _proxy is set, which
 * is between enabling and disabling. Forces are not passed on here: they add to _velocity or wait
 * in _pendingAcceleration.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace {
constexpr float MinMass = 1e-7f;
}

void Rigidbody::SetMass(float kg) {
    _mass = std::max(kg, MinMass);
    if (_proxy) world().Get<PhysicsWorld>().BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    if (_proxy) world().Get<PhysicsWorld>().BodyChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    _freezeRotation = value;
    if (_proxy) world().Get<PhysicsWorld>().BodyChanged(*this);
}

void Rigidbody::SetConstraints(int bits) {
    // Bits outside the six axis flags are dropped: 129 (bits 0 and 7) is stored as 0.
    _constraints = bits & FreezeAll;
    if (_proxy) world().Get<PhysicsWorld>().BodyChanged(*this);
}

// With 2 kg, an Impulse of 10 changes the velocity by 5 at once, while a Force of 10 queues an
// acceleration of 5.
void Rigidbody::AddForce(const Vector3& v, ForceMode mode) {
    if (_isKinematic) return;
    const float m = std::max(_mass, MinMass);  // content may hold 0
    switch (mode) {
        case ForceMode::Force:
            _pendingAcceleration += v / m;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += v;
            break;
        case ForceMode::Impulse:
            _velocity += v / m;
            break;
        case ForceMode::VelocityChange:
            _velocity += v;
            break;
    }
}

void Rigidbody::OnEnable() {
    world().Get<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Find may return null, so disabling without a PhysicsWorld does nothing.
    if (auto* pw = world().Find<PhysicsWorld>()) pw->RemoveBody(*this);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    // Fields are bound directly, so the setters' clamps do not run on these values.
    f.Add("mass", &Rigidbody::_mass)
        .Add("drag", &Rigidbody::_drag)
        .Add("angularDrag", &Rigidbody::_angularDrag);
    f.Add("isKinematic", &Rigidbody::_isKinematic).Add("useGravity", &Rigidbody::_useGravity);
    f.Add("freezeRotation", &Rigidbody::_freezeRotation).Add("constraints", &Rigidbody::_constraints);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
