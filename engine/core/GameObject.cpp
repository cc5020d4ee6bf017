/*
 * Manages an object's components and spreads activity changes down the hierarchy. The methods that
 * can set off component callbacks open a deferred-destroy scope first, so whatever a callback
 * destroys stays in memory while the loops here still use it. Lifecycle callbacks go through
 * RefreshState, which decides what each component is due.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : _world(&world), _scene(&scene), _name(std::move(name)) {
    // The transform is built by hand instead of through AddComponentInstance, so it isn't
    // registered with the world. Its flags are preset so that no Awake or Start is due.
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    static const std::string transformName = "Transform";
    t->_typeName = &transformName;
    t->_awoken = true;
    t->_started = true;  // a transform has no first frame
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c, const std::string* typeName,
                                            int order, unsigned stages) {
    World::DeferDestroyScope defer(*_world);
    Component* raw = c.get();
    // These fields must be set before RefreshState, which may run Awake at once, and Awake may ask
    // for its object or world.
    raw->_gameObject = this;
    raw->_typeName = typeName;
    raw->_order = order;
    raw->_stages = stages;
    _components.push_back(std::move(c));
    _world->RegisterComponent(*raw);
    raw->RefreshState();
    // Read before the scope above frees what a callback destroyed.
    return raw->IsDestroyed() ? nullptr : raw;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) {
        return;
    }
    _activeSelf = value;
    Transform* p = _transform->parent();
    // An object without a parent counts as having an active one, so its own flag alone decides.
    UpdateActiveInHierarchy(p ? p->gameObject()._activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // First every flag of the subtree, then the callbacks, so a callback sees a settled hierarchy.
    World::DeferDestroyScope defer(*_world);
    std::vector<GameObject*> changed;
    auto walk = [&](auto& self, GameObject& go, bool parentOn) -> void {
        // An object switched off itself stays off when its parent comes on, and so do its
        // descendants; none of them enters the changed list.
        bool on = parentOn && go._activeSelf;
        if (on != go._activeInHierarchy) {
            go._activeInHierarchy = on;
            changed.push_back(&go);
        }
        for (Transform* c : go._transform->children()) {
            self(self, c->gameObject(), on);
        }
    };
    walk(walk, *this, parentActive);
    for (GameObject* go : changed) {
        for (size_t i = 0; i < go->_components.size(); ++i) {
            // RefreshState reads the flags anew, so if an earlier callback toggled this object
            // again, the component follows the latest state.
            go->_components[i]->RefreshState();
        }
    }
}

bool GameObject::SendMessage(std::string_view name) {
    World::DeferDestroyScope defer(*_world);
    bool handled = false;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->IsDestroyed() && c->OnMessage(name)) {
            handled = true;
        }
    }
    return handled;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}

}  // namespace engine
