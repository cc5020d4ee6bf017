/*
 * Builds a scene and lists its live top-level objects; the destructor is defined here because
 * destroying the owned objects needs the complete GameObject type.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(World& world, std::string name, int handle)
    : _world(&world), _name(std::move(name)), _handle(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : _objects) {
        if (!o->IsDestroyed() && !o->transform().parent()) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

}  // namespace engine
