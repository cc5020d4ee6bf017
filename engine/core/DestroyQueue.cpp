/*
 * Carries out destruction in batches: callbacks first, then unlinking, then freeing. Process swaps
 * the queue into a batch and repeats until the callbacks queue nothing more. The schedule is
 * purged before a batch is freed, because its lists hold plain pointers to components. A single
 * component is erased from its object at once, while game objects are only marked and leave their
 * scenes at the end of the batch.
 */
#include "engine/core/DestroyQueue.h"

#include <algorithm>

#include "engine/core/ComponentSchedule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void DestroyQueue::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) {
        CollectSubtree(c->gameObject(), out);
    }
}

void DestroyQueue::Push(Object& object) {
    _needsCompaction = true;
    _queue.push_back(&object);
}

void DestroyQueue::Process(ComponentSchedule& schedule) {
    if (_processing) {
        return;  // the loop below picks up what callbacks destroy
    }
    _processing = true;
    while (!_queue.empty()) {
        _batch.swap(_queue);
        _queue.clear();
        if (_needsCompaction) {
            schedule.RemoveDestroyed();
            _needsCompaction = false;
        }
        auto farewell = [](Component& c) {
            if (c._enabledState) {
                c._enabledState = false;
                c.OnDisable();
            }
            // A component that never woke gets no OnDestroy. Transforms are left out because they
            // are created already marked as awoken, without any callback.
            if (c._awoken && dynamic_cast<Transform*>(&c) == nullptr) {
                c.OnDestroy();
            }
        };
        for (Object* o : _batch) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                std::vector<GameObject*> subtree;
                // The whole subtree is collected and gets its callbacks before any link is cut, so
                // a callback can still reach its parent and children.
                CollectSubtree(*go, subtree);
                for (GameObject* g : subtree) {
                    // Indexed, with the size read each time, because a callback may add a
                    // component and make the vector reallocate.
                    for (size_t i = 0; i < g->_components.size(); ++i) {
                        farewell(*g->_components[i]);
                    }
                }
                // Takes the root out of its parent's child list, as that parent may live on.
                go->transform().DetachFromParent();
                for (GameObject* g : subtree) {
                    // Links inside the subtree are cleared in both directions, so no transform
                    // keeps a pointer to one that the sweep frees before it.
                    for (Transform* t : g->transform()._children) {
                        t->_parent = nullptr;
                    }
                    g->transform()._children.clear();
                }
                for (GameObject* g : subtree) {
                    g->_freed = true;
                    if (std::find(_sweepScenes.begin(), _sweepScenes.end(), g->_scene) ==
                        _sweepScenes.end()) {
                        _sweepScenes.push_back(g->_scene);
                    }
                }
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                farewell(*c);
                auto& comps = c->_gameObject->_components;
                // The object owns its components through unique_ptr, so the entry is matched by
                // raw pointer and erasing it deletes the component.
                auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
                if (it != comps.end()) {
                    comps.erase(it);
                }
            }
        }
        // One sweep per scene, so unloading many objects stays linear.
        for (Scene* scene : _sweepScenes) {
            std::erase_if(scene->_objects, [](auto& p) { return p->_freed; });
        }
        _sweepScenes.clear();
        _batch.clear();
        // Callbacks above may have destroyed more; compact again before those are freed.
        if (!_queue.empty()) {
            _needsCompaction = true;
        }
    }
    _processing = false;
}

}  // namespace engine
