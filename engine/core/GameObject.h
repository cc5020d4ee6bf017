#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and components.
// Owned by its Scene; hand out Ref<GameObject> for long-lived links.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
  public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    World& world() const { return *_world; }

    /// Adds a component; on an object active in the hierarchy its Awake and OnEnable run now.
    /// Null when that Awake destroyed the component or its object outside a frame.
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Calls OnMessage(name) on every live component; true when one handled it.
    bool SendMessage(std::string_view name);

    /// First active object with the tag in the world running the frame, or null.
    static GameObject* FindWithTag(std::string_view tag);

    /// Takes an already-made component (the content loader and copies use this). Null when its
    /// creation callback destroyed it or its object outside a frame (it is gone by then).
    Component* AddComponentInstance(std::unique_ptr<Component> c, const std::string* typeName, int order,
                                    unsigned stages);

  private:
    friend class World;
    friend class DestroyQueue;
    friend class Scene;
    friend class Transform;
    friend class Component;
    void UpdateActiveInHierarchy(bool parentActive);
    template <class Visit>
    bool VisitDepthFirst(bool includeInactive, Visit&& visit) const;

    World* _world;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _constructing = false;
    bool _freed = false;  // callbacks done; removed from its scene in the next sweep  // set while the loader
                          // builds a hierarchy: no callbacks yet
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// ---- templates ----

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = [] {
        if constexpr (requires { T::TypeName; }) {
            return std::string(T::TypeName);
        } else {
            return std::string(typeid(T).name());
        }
    }();
    return name;
}

template <class T>
T* GameObject::AddComponent() {
    // Null when the new component's creation callback destroyed it (or its object) at once.
    return static_cast<T*>(
        AddComponentInstance(std::make_unique<T>(), &TypeNameOf<T>(), ExecutionOrderOf<T>(), StagesOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class Visit>
bool GameObject::VisitDepthFirst(bool includeInactive, Visit&& visit) const {
    if (IsDestroyed()) {
        return false;
    }
    if (!includeInactive && !_activeInHierarchy) {
        return false;
    }
    if (visit(*this)) {
        return true;
    }
    for (Transform* child : _transform->children()) {
        if (child->gameObject().VisitDepthFirst(includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDepthFirst(includeInactive, [&](const GameObject& go) {
        go.GetComponents(out);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
