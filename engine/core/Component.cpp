/*
 * Turns changes of a component's enabled flag and its object's active state into Awake, OnEnable
 * and OnDisable. RefreshState compares the wanted state with the recorded one, so calling it again
 * without a change runs nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}
World& Component::world() const {
    return _gameObject->world();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) {
        return;
    }
    _enabled = value;
    RefreshState();
}

void Component::RefreshState() {
    if (IsDestroyed()) {
        return;
    }
    GameObject& go = *_gameObject;
    if (go._constructing) {
        return;
    }
    // Holds back the freeing of whatever the callbacks destroy, so this component and its object
    // can still be tested after Awake.
    World::DeferDestroyScope defer(go.world());
    bool active = go._activeInHierarchy && !go.IsDestroyed();
    if (active && !_awoken) {
        _awoken = true;
        Awake();
        if (IsDestroyed() || go.IsDestroyed()) {
            return;
        }
        // Awake may have switched the object off, in which case OnEnable must not follow.
        active = go._activeInHierarchy;
    }
    const bool on = active && _enabled;
    if (on && !_enabledState) {
        // Set before OnEnable, so a refresh from inside that callback doesn't enable the component
        // twice.
        _enabledState = true;
        if (!_started) {
            go.world().QueueStart(*this);
        }
        OnEnable();
    } else if (!on && _enabledState) {
        _enabledState = false;
        OnDisable();
    }
}

}  // namespace engine
