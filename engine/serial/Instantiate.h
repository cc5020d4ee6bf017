#pragma once
// Copies of templates and of live objects. A copy goes into the parent's scene (or the active
// scene of the world) and its creation callbacks run once it is complete: every field set,
// every reference in place. References into the copied tree point at the copies; references to
// anything outside it stay as they are.

#include <memory>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Template;
class World;

/// A copy of a template under `parent` (null: at the root), its root at the template's local pose.
/// Null (logged) when the template cannot be built. Uses the parent's world, else World::Current().
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
/// The same, with the root at a world position and rotation.
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
/// Builds in a given world and scene (tests, loaders).
GameObject* InstantiateIn(World& world, Scene& scene, const Template& t, Transform* parent = nullptr);

/// A copy of a live object and its subtree (registered components only, through their fields).
/// Without a parent the copy keeps the original's world pose; under a parent it keeps the
/// original's local pose unless `worldPositionStays`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(const Component& original, Transform* parent);
}

/// Copies the component's object and returns the copy's matching component. Template is ruled
/// out first: clang checks the base on the forward-declared type otherwise, and fails.
template <class T>
requires(!std::is_same_v<T, Template> &&
         std::is_base_of_v<Component, T>) T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

}  // namespace engine
