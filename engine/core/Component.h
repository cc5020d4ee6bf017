#pragma once
// Behaviour attached to a GameObject. The engine calls the lifecycle hooks below; override
// them as public members (the engine detects which per-frame steps a type has).
//
// A type may declare `static constexpr int ExecutionOrder = N;` — lower runs first in every
// stage, ties in creation order.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;

enum StageBits : unsigned {
    StageUpdate = 1u << 0,
    StageLateUpdate = 1u << 1,
    StageFixedUpdate = 1u << 2,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    /// Enabled, on an object active in the hierarchy, not destroyed.
    bool isActiveAndEnabled() const { return _enabledState; }
    int executionOrder() const { return _order; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// A named operation sent to the object (animation events); true when handled.
    virtual bool OnMessage(std::string_view /*name*/) { return false; }

    /// Serialized type name (set by the registry or AddComponent), for messages and copies.
    const std::string& typeName() const { return *_typeName; }

  private:
    friend class GameObject;
    friend class World;
    friend class ComponentSchedule;
    friend class DestroyQueue;
    void RefreshState();  // runs Awake / OnEnable / OnDisable as the object's state demands

    GameObject* _gameObject = nullptr;
    const std::string* _typeName = nullptr;
    int _order = 0;
    unsigned _stages = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledState = false;  // OnEnable ran and OnDisable has not
    bool _startQueued = false;
};

/// The declared execution order of a type, 0 when it declares none.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; }) {
        return T::ExecutionOrder;
    } else {
        return 0;
    }
}

/// Which per-frame steps T overrides.
template <class T>
constexpr unsigned StagesOf() {
    unsigned s = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        s |= StageUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        s |= StageLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        s |= StageFixedUpdate;
    }
    return s;
}

}  // namespace engine
