#pragma once
// The World owns the loaded scenes, the clocks, the random source and every service
// (physics, navigation, timers, tweens, input...). Static facades (Time, Random, Physics,
// Input) resolve to the world running the frame, so game code reads like the design and
// tests stay isolated: each test makes a World of its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentSchedule.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct WorldOptions {
    std::uint64_t seed = 1;
    std::string contentDir;  ///< root of content/ (scenes, Resources, assets)
    std::string dataDir;     ///< where the preference store and other saved files live
    /// Objects one content load (a scene, a template copy) may create, validation copies
    /// included; a load that would make more stops with an error.
    std::size_t maxObjectsPerLoad = 1'000'000;
};

namespace detail {
int NextSystemIndex();
template <class T>
int SystemIndex() {
    static const int index = NextSystemIndex();
    return index;
}
}  // namespace detail

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world running the frame (or the last one made current); aborts when there is none.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent();

    const WorldOptions& options() const { return _options; }
    /// Grows whenever a transform of this world changes its pose; equal counts mean nothing
    /// moved in between (services that cache poses compare it before walking their objects).
    std::uint64_t transformChanges() const { return _transformChanges; }
    FrameClock& clock() { return _clock; }
    const FrameClock& clock() const { return _clock; }
    RandomSource& random() { return _random; }
    Layers& layers() { return _layers; }
    SceneManager& sceneManager() { return _sceneManager; }
    /// Where frame time goes, when a run measures it (--stats); off otherwise.
    FrameProfile& profile() { return _profile; }

    /// Runs one frame (steps 1-8) with the given wall-clock delta in seconds.
    void Step(float unscaledDelta);
    bool inFrame() const { return _inFrame; }

    /// While one lives, Destroy outside a frame waits until the outermost scope ends, so a
    /// callback that destroys its own object never frees what the caller still walks.
    class DeferDestroyScope {
      public:
        explicit DeferDestroyScope(World& w) : _w(w) { ++_w._deferDepth; }
        ~DeferDestroyScope() {
            if (--_w._deferDepth == 0 && !_w._inFrame && !_w._destroys.empty()) {
                _w._destroys.Process(_w._schedule);
            }
        }
        DeferDestroyScope(const DeferDestroyScope&) = delete;
        DeferDestroyScope& operator=(const DeferDestroyScope&) = delete;

      private:
        World& _w;
    };

    /// While one lives, transforms show the poses to draw rather than the true ones (rigid
    /// bodies between their last two physics steps, so motion stays smooth when frames and steps
    /// do not line up). Open one around drawing only: game logic and physics see the true poses.
    class DrawScope {
      public:
        explicit DrawScope(World& w) : _w(w) { _w.DispatchPhase(FramePhase::DrawBegin); }
        ~DrawScope() { _w.DispatchPhase(FramePhase::DrawEnd); }
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;

      private:
        World& _w;
    };

    // Objects.
    /// A new object at the root of `scene` (null = the active scene), or under `parent`.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObjectIn(Scene& scene, std::string name, bool constructing);
    /// Runs the deferred creation callbacks of a hierarchy built with constructing = true.
    void FinishConstruction(GameObject& root);
    /// Marks now (Refs read null at once) and removes at the end of the frame.
    void Destroy(Object* object);
    /// Keeps the object's root across single scene loads.
    void DontDestroyOnLoad(GameObject& object);
    Scene& persistentScene();
    /// Moves an object and its descendants into another loaded scene.
    void MoveToScene(GameObject& object, Scene& scene);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  ///< active object by name
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// The same into a caller's buffer (cleared first), for searches made again and again: a
    /// buffer kept between calls stops allocating once it has grown.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// Every loaded scene, the kept-objects scene last.
    std::vector<Scene*> loadedScenes() const;

    // Services.
    template <class T>
    T& Get();
    template <class T>
    T* Find() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    void RegisterComponent(Component& c) { _schedule.Add(c); }
    void QueueStart(Component& c) { _schedule.QueueStart(c); }
    void DispatchPhase(FramePhase phase);
    Scene& CreateScene(std::string name);
    void DestroySceneNow(Scene& scene);
    void ActivateScene(Scene& scene);
    /// Marks a built subtree live, sets its active flags and lists it depth first.
    static void MarkBuilt(GameObject& go, bool parentActive, std::vector<GameObject*>& order);
    /// Creation callbacks of listed objects, in order; destruction waits until all have run.
    void RunCreation(const std::vector<GameObject*>& order);
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

    WorldOptions _options;
    FrameClock _clock;
    FrameProfile _profile;
    RandomSource _random;
    Layers _layers;
    SceneManager _sceneManager;
    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded, in load order
    std::unique_ptr<Scene> _persistent;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;
    bool _inFrame = false;
    int _deferDepth = 0;
    std::uint64_t _transformChanges = 0;

    ComponentSchedule _schedule;
    DestroyQueue _destroys;

    std::vector<std::unique_ptr<WorldSystem>> _systems;  // by SystemIndex
    std::vector<WorldSystem*> _systemOrder;              // creation order
};

// ---- templates ----

template <class T>
T& World::Get() {
    const int i = detail::SystemIndex<T>();
    if (static_cast<int>(_systems.size()) <= i) {
        _systems.resize(static_cast<size_t>(i) + 1);
    }
    if (!_systems[static_cast<size_t>(i)]) {
        // A service may ask for others while it is made, which can grow the list under us.
        auto made = std::make_unique<T>(*this);
        _systemOrder.push_back(made.get());
        _systems[static_cast<size_t>(i)] = std::move(made);
    }
    return static_cast<T&>(*_systems[static_cast<size_t>(i)]);
}

template <class T>
T* World::Find() const {
    const int i = detail::SystemIndex<T>();
    if (static_cast<int>(_systems.size()) <= i) {
        return nullptr;
    }
    return static_cast<T*>(_systems[static_cast<size_t>(i)].get());
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    ForEachObject(includeInactive, [&](GameObject& go) {
        for (auto& c : go.components()) {
            if (c->IsDestroyed()) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return false;
    });
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& go) {
        for (auto& c : go.components()) {
            if (c->IsDestroyed()) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                return true;
            }
        }
        return false;
    });
    return found;
}

}  // namespace engine
