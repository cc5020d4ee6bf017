/*
 * Drives the frame and controls how long scenes, objects and services live. New objects are stored
 * in a scene, and those built as constructing stay hidden from lookups until MarkBuilt clears the
 * flag and RunCreation refreshes their components. Destroy marks a whole subtree at once but
 * queues only its top object; the queue is processed late in Step, or immediately when no frame or
 * defer scope is open. Services are called phase by phase between the component updates. The
 * current-world pointer is shared by all worlds, so Step sets it first.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
World* g_current = nullptr;

}  // namespace

// Numbers are handed out per service type across the process, not per world. A world whose first
// service has index 3 therefore gets four slots, with 0 to 2 null.
int detail::NextSystemIndex() {
    static std::atomic<int> next{0};
    return next++;
}

// The seed is read from _options because the parameter has already been moved from, which relies
// on _options being declared before _random.
World::World(WorldOptions options)
    : _options(std::move(options)), _random(_options.seed), _sceneManager(*this) {
    _activeScene = &CreateScene("Untitled");
    _activeScene->_loaded = true;
    g_current = this;
}

World::~World() {
    // Teardown can run callbacks, and any that ask for the current world must reach this one.
    g_current = this;
    for (auto& s : _scenes) {
        DestroySceneNow(*s);
    }
    if (_persistent) {
        DestroySceneNow(*_persistent);
    }
    _scenes.clear();
    _persistent.reset();
    _systemOrder.clear();
    // Services go in reverse order of creation: later ones may lean on earlier ones.
    std::vector<std::unique_ptr<WorldSystem>> systems = std::move(_systems);
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        it->reset();
    }
    // Leaves the pointer alone if another world was made current during teardown.
    if (g_current == this) {
        g_current = nullptr;
    }
}

World& World::Current() {
    if (!g_current) {
        log::Error("no World is running");
        std::abort();
    }
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// ---- objects ----

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name), _nextSceneHandle++));
    return *_scenes.back();
}

// Created on first request and kept outside _scenes, so walks over _scenes do not include it.
Scene& World::persistentScene() {
    if (!_persistent) {
        _persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", _nextSceneHandle++);
        _persistent->_loaded = true;
    }
    return *_persistent;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    // A parent decides the scene, even when another scene is active.
    Scene& scene = parent ? parent->gameObject().scene() : *_activeScene;
    GameObject* go = CreateGameObjectIn(scene, std::move(name), false);
    if (parent) {
        go->transform().SetParent(parent, false);
    }
    return go;
}

GameObject* World::CreateGameObjectIn(Scene& scene, std::string name, bool constructing) {
    auto go = std::make_unique<GameObject>(*this, scene, std::move(name));
    go->_constructing = constructing;
    GameObject* raw = go.get();
    scene._objects.push_back(std::move(go));
    // Stays valid when _objects grows, because only the owning pointers move.
    return raw;
}

// Parents come before children, so each child sees its parent's final state: an active child under
// an inactive parent becomes inactive in the hierarchy. For A with children B and D, and C under
// B, the order is A, B, C, D.
void World::MarkBuilt(GameObject& go, bool parentActive, std::vector<GameObject*>& order) {
    go._constructing = false;
    go._activeInHierarchy = parentActive && go._activeSelf;
    order.push_back(&go);
    for (Transform* c : go.transform().children()) {
        MarkBuilt(c->gameObject(), go._activeInHierarchy, order);
    }
}

void World::RunCreation(const std::vector<GameObject*>& order) {
    // Keeps the listed pointers valid if a callback destroys one of these objects outside a frame.
    DeferDestroyScope defer(*this);
    for (GameObject* go : order) {
        // An index survives growth of the component list, and the size is read again each pass, so
        // components added meanwhile are visited too.
        for (size_t i = 0; i < go->_components.size(); ++i) {
            go->_components[i]->RefreshState();
        }
    }
}

void World::FinishConstruction(GameObject& root) {
    std::vector<GameObject*> order;
    Transform* p = root.transform().parent();
    MarkBuilt(root, p ? p->gameObject().activeInHierarchy() : true, order);
    RunCreation(order);
}

void World::MoveToScene(GameObject& object, Scene& scene) {
    Scene& from = object.scene();
    if (&from == &scene) {
        return;
    }
    std::vector<GameObject*> subtree;
    DestroyQueue::CollectSubtree(object, subtree);
    for (GameObject* go : subtree) {
        auto it =
            std::find_if(from._objects.begin(), from._objects.end(), [&](auto& p) { return p.get() == go; });
        if (it == from._objects.end()) {
            continue;
        }
        // Ownership moves before the erase, which then removes only an empty pointer and does not
        // free the object.
        scene._objects.push_back(std::move(*it));
        from._objects.erase(it);
        go->_scene = &scene;
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Starts from the root so that the whole hierarchy moves together.
    GameObject& root = object.transform().root()->gameObject();
    MoveToScene(root, persistentScene());
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        DestroyQueue::CollectSubtree(*go, subtree);
        // Everything below is marked now, so a later Destroy on a descendant returns early instead
        // of queueing it twice.
        for (GameObject* g : subtree) {
            for (auto& c : g->_components) {
                c->MarkDestroyed();
            }
            g->MarkDestroyed();
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            log::Warn("Destroying the transform component is not allowed; destroy the object instead");
            return;
        }
        c->MarkDestroyed();
    } else {
        return;
    }
    _destroys.Push(*object);
    // Outside a frame and any defer scope the queue is processed before returning, so callers must
    // not use the pointer afterwards.
    if (!_inFrame && _deferDepth == 0) {
        _destroys.Process(_schedule);
    }
}

void World::DestroySceneNow(Scene& scene) {
    bool wasInFrame = _inFrame;
    // With this set, Destroy only queues, and the loop below does not have objects removed under
    // it.
    _inFrame = true;  // batch the whole scene
    for (auto& o : scene._objects) {
        if (!o->transform().parent()) {
            Destroy(o.get());
        }
    }
    _inFrame = wasInFrame;
    // Processed here even in mid-frame, because the objects are freed on the next line.
    _destroys.Process(_schedule);
    scene._objects.clear();
    scene._loaded = false;
}

// Does not set _loaded. Lookups skip scenes in _scenes without that flag, so it must be set
// beforehand if callbacks are to find these objects.
void World::ActivateScene(Scene& scene) {
    // Every object of the scene is in place (and found by lookups) before the first creation
    // callback runs; then callbacks run root by root, depth first.
    std::vector<GameObject*> order;
    for (GameObject* r : scene.GetRootGameObjects()) {
        MarkBuilt(*r, true, order);
    }
    RunCreation(order);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) {
            found = &go;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& go) {
        if (go.CompareTag(tag)) {
            out.push_back(&go);
        }
        return false;
    });
    return out;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& go) {
        if (go.name() == name) {
            found = &go;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) {
        if (s->_loaded) {
            out.push_back(s.get());
        }
    }
    if (_persistent) {
        out.push_back(_persistent.get());
    }
    return out;
}

// A visitor returns true to stop the whole search and false to go on. It must not add or remove
// objects, since the scene's list is being iterated directly.
void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    auto scan = [&](const Scene& s) {
        for (auto& o : s._objects) {
            GameObject& go = *o;
            if (go.IsDestroyed() || go._constructing) {
                continue;
            }
            if (!includeInactive && !go.activeInHierarchy()) {
                continue;
            }
            if (visit(go)) {
                return true;
            }
        }
        return false;
    };
    for (auto& s : _scenes) {
        if (s->_loaded && scan(*s)) {
            return;
        }
    }
    if (_persistent) {
        scan(*_persistent);
    }
}

// ---- frame ----

void World::DispatchPhase(FramePhase phase) {
    // A service may create another through Get during its phase; indexing tolerates the growth,
    // and the newcomer receives this phase as well.
    for (size_t i = 0; i < _systemOrder.size(); ++i) {
        _systemOrder[i]->OnPhase(phase);
    }
}

void World::Step(float unscaledDelta) {
    g_current = this;
    _inFrame = true;
    const FrameProfile::Scope logic(_profile, FrameSection::Logic);
    FrameClock& t = _clock;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = unscaledDelta * t.timeScale;
    t.unscaledTime += unscaledDelta;
    t.time += t.deltaTime;

    DispatchPhase(FramePhase::PlatformInput);  // 1
    DispatchPhase(FramePhase::PointerEvents);
    // Due operations finish before the merge and the starts, so anything they add to the schedule
    // is there for both.
    _sceneManager.CompleteDueOperations();  // 2
    _schedule.MergePending();
    _schedule.RunStarts();  // 3

    // The cap limits how many fixed steps follow a long stall; time beyond it is dropped from the
    // simulation.
    t.fixedAccumulator += std::min(t.deltaTime, t.maximumDeltaTime);  // 4
    const float frameDelta = t.deltaTime;
    // With 0.05 accumulated and a step of 0.02, two steps run and 0.01 carries over. The small
    // tolerance lets 0.01999995 count as a full step, and the zero check prevents an endless loop.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code that reads deltaTime during a fixed step gets the step length; the frame's value is
        // put back afterwards.
        t.deltaTime = t.fixedDeltaTime;
        _schedule.RunFixedUpdate();
        {
            const FrameProfile::Scope physics(_profile, FrameSection::Physics);
            DispatchPhase(FramePhase::PhysicsStep);
        }
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }

    _schedule.RunUpdate();              // 5
    DispatchPhase(FramePhase::Timers);  // 6
    DispatchPhase(FramePhase::Tweens);
    _schedule.RunLateUpdate();  // 7
    DispatchPhase(FramePhase::AfterLateUpdate);
    _destroys.Process(_schedule);  // 8
    // Cleared before deferred loads and EndOfFrame, so a Destroy made there is processed at once
    // unless a defer scope is open.
    _inFrame = false;
    _sceneManager.RunDeferredLoads();
    DispatchPhase(FramePhase::EndOfFrame);
}

}  // namespace engine
