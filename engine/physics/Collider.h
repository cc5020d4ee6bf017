#pragma once
// Base of the collision shapes. A collider with no Rigidbody on its object or a parent is
// static; with one it moves with that body. The object's scale applies to the shape. The
// collider's object layer and tag are what queries and trigger callbacks see.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/serial/Fields.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderProxy;
class TriggerTracker;
}  // namespace physics_detail

/// A collider's shape in its object's local units, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 size{1};                                 ///< box: full size
    float radius = 0;                                ///< sphere, capsule
    float height = 0;                                ///< capsule: end to end, caps included
    int direction = 1;                               ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    const std::vector<Vector3>* vertices = nullptr;  ///< mesh, local space
    const std::vector<int>* indices = nullptr;       ///< mesh, three per triangle
};

class Collider : public Component {
  public:
    static constexpr float DefaultFriction = 0.5f;

    /// Shape centre in the object's local space (scaled with the object).
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& c);
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    /// Coulomb coefficient, 0 and up; a contact rubs with the product of both sides'. A body
    /// with several solid colliders rubs with the largest of theirs.
    float friction() const { return _friction; }
    void SetFriction(float value);

    /// World-space box around the shape as it stands now (also while disabled).
    Bounds bounds() const;
    /// The enabled Rigidbody on this object or its nearest parent that has one, else null.
    Rigidbody* attachedRigidbody() const;

    /// Appends the shape as world-space triangles (spheres and capsules as coarse meshes);
    /// cross(b - a, c - a) of each triangle points out of the shape. For navigation builds.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    /// The shape in local units, before scale.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// Derived setters call this so the physics world rebuilds the shape before its next use.
    void ShapeChanged();
    template <class T>
    static void DescribeCollider(Fields<T>& f) {
        f.template Add<Vector3>("center", static_cast<Vector3 T::*>(&Collider::_center));
        f.template Add<bool>("isTrigger", static_cast<bool T::*>(&Collider::_isTrigger));
        f.template Add<float>("friction", static_cast<float T::*>(&Collider::_friction));
    }

  private:
    friend class PhysicsWorld;
    friend class physics_detail::TriggerTracker;
    Vector3 _center{0};
    bool _isTrigger = false;
    float _friction = DefaultFriction;
    physics_detail::ColliderProxy* _proxy = nullptr;  // owned by the PhysicsWorld while enabled
};

namespace physics_detail {
/// The shape with the object's scale applied the way the physics world applies it: boxes
/// per axis, spheres by the largest axis, capsules by the axis for height and the largest
/// other axis for radius; meshes keep their vertices and are scaled by the caller.
ColliderShape ScaledShape(const ColliderShape& s, const Vector3& lossyScale);
}  // namespace physics_detail

}  // namespace engine
