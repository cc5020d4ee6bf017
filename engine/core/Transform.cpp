/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * World setters convert their input to local values and go through the local setters, which mark
 * the whole subtree dirty. The world matrix is rebuilt on the next read, while world rotation and
 * scale are computed up the parent chain each time. Parent and child links are plain pointers in
 * both directions, so a change to one side has to be matched on the other.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() {
    // The world's counter rises once per call, however large the subtree; the per-transform
    // versions rise in the recursion.
    ++gameObject().world()._transformChanges;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    ++_version;
    _dirty = true;
    // The walk does not stop at children that are already dirty, so their versions count this
    // change too.
    for (Transform* c : _children) {
        c->MarkSubtreeDirty();
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Keeps rounding errors from repeated rotations from building up and distorting the matrix.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
        Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                        glm::scale(Matrix4(1), _localScale);
        // Asking the parent for its matrix refreshes any dirty ancestors first.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation between levels, so it is approximate under a
    // rotated child of an unevenly scaled parent.
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? Vector3(glm::inverse(_parent->localToWorldMatrix()) * Vector4(p, 1)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::Translate(const Vector3& d, Space space) {
    // A direction is rotated but not scaled, so the distance moved is the length of d whatever the
    // scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion r = math::Euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the other branch
        // multiplies on the left to turn about the world's.
        SetLocalRotation(_localRotation * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) {
        return;
    }
    SetRotation(math::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    // With w = 0 the translation drops out but scale still applies, unlike in TransformDirection.
    return Vector3(localToWorldMatrix() * Vector4(v, 0));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        // Root objects: order among the scene's roots.
        int i = 0;
        for (auto& o : gameObject().scene().objects()) {
            // The scene's list holds children as well as roots, and children must not advance the
            // index.
            if (o->transform()._parent) {
                continue;
            }
            if (o.get() == &gameObject()) {
                return i;
            }
            ++i;
        }
        return 0;
    }
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        return;
    }
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the range fits the remaining siblings. With three children,
    // SetAsLastSibling passes 3, which becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(_parent ? _parent->childCount() : 0);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse self-parenting.
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // Each pass matches one path segment against direct children: "a/b" looks for "a" here, then
    // "b" below it. The first live match wins, a missing segment gives null, and an empty path
    // gives this transform.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children) {
            if (!c->gameObject().IsDestroyed() && c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return t;
}

void Transform::DetachFromParent() {
    if (!_parent) {
        return;
    }
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (parent && parent->IsChildOf(*this)) {
        return;  // would make a cycle
    }
    // World values are read before the links change, since afterwards they would be derived from
    // the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // A child lives in its parent's scene.
        GameObject& go = gameObject();
        if (&go.scene() != &parent->gameObject().scene()) {
            go.world().MoveToScene(go, parent->gameObject().scene());
        }
    }
    if (worldPositionStays) {
        _localRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 keeps the world value, which avoids a division by zero.
        _localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        MarkDirty();
        _localPosition = parent ? Vector3(glm::inverse(parent->localToWorldMatrix()) * Vector4(wp, 1)) : wp;
    }
    // Needed even when the local values are kept, because the world matrix now depends on a
    // different parent.
    MarkDirty();
    // A root has no parent to inherit from, so it is treated as being under an active one.
    gameObject().UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

}  // namespace engine
