/*
 * Holds an object's pose relative to its parent and answers in either local or world terms. Euler
 * setters convert to quaternions and go through the rotation setters, so a quaternion is the one
 * stored form of rotation. The world matrix is kept in a cache beside a dirty flag, and a version
 * counter lets others notice changes without comparing poses. Parent and child links are raw
 * pointers, since the scenes own the objects.
 */
#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  public:
    // Local pose (relative to the parent).
    const Vector3& localPosition() const { return _localPosition; }
    const Quaternion& localRotation() const { return _localRotation; }
    const Vector3& localScale() const { return _localScale; }
    // Derived from the quaternion, so the angles may differ from those last set while describing
    // the same rotation.
    Vector3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * vec3::forward; }
    Vector3 right() const { return rotation() * vec3::right; }
    Vector3 up() const { return rotation() * vec3::up; }
    // Passes on only a direction, so the roll the transform had before is not carried over.
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = vec3::up);
    // Reads the target's position once; call it again to keep facing a moving target.
    void LookAt(const Transform& target, const Vector3& worldUp = vec3::up) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  ///< rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  ///< rotation and scale
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // Hierarchy.
    Transform* parent() const { return _parent; }
    /// Moves under `parent` (null = root); keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // The live list, not a copy: reparenting or reordering children while walking it can
    // invalidate the iteration.
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;  ///< true for itself too
    Transform* Find(std::string_view path) const;  ///< "a/b/c" below this transform
    Transform* root();

    /// Changes whenever the world pose of this transform (or an ancestor) may have changed.
    unsigned changeVersion() const { return _version; }

  private:
    friend class GameObject;
    friend class World;
    friend class DestroyQueue;
    void MarkDirty();
    void MarkSubtreeDirty();
    void DetachFromParent();

    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // Mutable, as is the flag below, so const readers of the world pose can refresh the cache.
    mutable Matrix4 _world{1};
    // Starts true because the identity in _world has not been computed from any pose.
    mutable bool _dirty = true;
    unsigned _version = 0;
};

}  // namespace engine
