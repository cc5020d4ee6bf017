/*
 * Turns load and unload requests into changes to the world's scene list. Plain loads made inside a
 * frame are queued, asynchronous requests wait in a pending list, and both end in LoadNow or
 * UnloadNow, which finish the work in one call. A load builds the new scene, removes the old ones
 * if it is single, activates the new objects and then runs the loaded actions. The scene list and
 * the active scene belong to World and are edited here directly.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> action) {
    if (_done) {
        action(*this);
    } else {
        _completed.push_back(std::move(action));
    }
}

SceneManager::SceneManager(World& world) : _world(world) {}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its earlier builder.
    _builders[std::move(name)] = std::move(builder);
}

void SceneManager::OnSceneLoaded(std::function<void(Scene&, LoadSceneMode)> action) {
    _loadedActions.push_back(std::move(action));
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (_world.inFrame()) {
        if (mode == LoadSceneMode::Single) {
            _deferred.clear();  // it would replace whatever those loads made
        }
        _deferred.emplace_back(std::string(name), mode);
        // True here means queued; if the load fails at the end of the frame, that shows up just in
        // the log.
        return true;
    }
    return LoadNow(std::string(name), mode) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_scene = std::string(name);
    op->_mode = mode;
    // A request made in frame 10 becomes due in frame 11 at the earliest.
    op->_readyFrame = _world.clock().frameCount + 1;
    _pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_scene = std::string(name);
    op->_readyFrame = _world.clock().frameCount + 1;
    _pending.push_back(op);
    return op;
}

void SceneManager::CompleteDueOperations() {
    if (_pending.empty()) {
        return;
    }
    const auto frame = _world.clock().frameCount;
    // Completion actions may start new operations; those wait for a later frame.
    std::vector<std::shared_ptr<AsyncOperation>> due;
    // Due operations leave the pending list before any of them runs, because scene callbacks and
    // completion actions can add to that list and invalidate the iterator. A load whose activation
    // is held back stays pending however many frames pass; unloads ignore that flag.
    for (auto it = _pending.begin(); it != _pending.end();) {
        AsyncOperation& op = **it;
        if (op._readyFrame <= frame &&
            (op._kind == AsyncOperation::Kind::Unload || op.allowSceneActivation)) {
            due.push_back(*it);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : due) {
        if (op->_kind == AsyncOperation::Kind::Load) {
            Scene* loaded = LoadNow(op->_scene, op->_mode);
            op->_succeeded = loaded != nullptr;
            op->_sceneHandle = loaded ? loaded->handle() : 0;
        } else {
            op->_succeeded = UnloadNow(op->_scene);
        }
        // The result is stored before the actions run, so they see the final outcome. With the
        // flag already set, an action added from inside another runs at once instead of joining
        // the list being walked.
        op->_done = true;
        auto actions = std::move(op->_completed);
        for (auto& a : actions) {
            a(*op);
        }
    }
}

void SceneManager::RunDeferredLoads() {
    // Scene callbacks may queue further loads while these run, so the outer loop repeats until
    // none are left. Moving the list out first keeps the inner loop's iterators valid.
    while (!_deferred.empty()) {
        auto loads = std::move(_deferred);
        _deferred.clear();
        for (auto& [name, mode] : loads) {
            LoadNow(name, mode);
        }
    }
}

Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    const auto started = FrameProfile::Clock::now();
    auto builder = _builders.find(name);
    // A registered builder takes precedence over the source, so this fails just when the name has
    // no builder and no source is set.
    if (builder == _builders.end() && !_source) {
        log::Error("Scene '{}' couldn't be loaded: it is not known", name);
        return nullptr;
    }
    // Build the new scene first, so a broken scene leaves the loaded ones as they were.
    Scene& scene = _world.CreateScene(name);
    std::string error;
    bool ok =
        builder != _builders.end() ? builder->second(_world, scene, error) : _source(_world, scene, error);
    if (!ok) {
        log::Error("Scene '{}' couldn't be loaded: {}", name, error);
        // Objects are torn down while the scene still exists; erasing it from the list then frees
        // the scene itself.
        _world.DestroySceneNow(scene);
        std::erase_if(_world._scenes, [&](auto& s) { return s.get() == &scene; });
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // The old scenes are gathered first, so teardown does not run during a walk over the
        // world's own list.
        std::vector<Scene*> old;
        for (auto& s : _world._scenes) {
            if (s.get() != &scene) {
                old.push_back(s.get());
            }
        }
        for (Scene* s : old) {
            _world.DestroySceneNow(*s);
        }
        std::erase_if(_world._scenes, [&](auto& s) { return s.get() != &scene; });
    }
    scene._loaded = true;
    // A single load has just freed the old active scene, so the mode is tested first and the old
    // pointer is not read. An additive load takes the active role just when no loaded scene holds
    // it.
    if (mode == LoadSceneMode::Single || !_world._activeScene || !_world._activeScene->_loaded) {
        _world._activeScene = &scene;
    }
    // Objects created by creation callbacks go into the scene being loaded.
    Scene* previousActive = _world._activeScene;
    _world._activeScene = &scene;
    _world.ActivateScene(scene);
    // After an additive load the role returns to the scene that held it, unless activation left
    // that one unloaded.
    _world._activeScene = previousActive->_loaded ? previousActive : &scene;
    // The size is read again on each pass, so an action registered by another one is also called
    // for this scene.
    for (size_t i = 0; i < _loadedActions.size(); ++i) {
        _loadedActions[i](scene, mode);
    }
    const double seconds = std::chrono::duration<double>(FrameProfile::Clock::now() - started).count();
    _world.profile().RecordSceneLoad(name, seconds);
    log::Info("Scene '{}' loaded in {:.1f} ms", name, seconds * 1000.0);
    return &scene;
}

bool SceneManager::UnloadNow(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        log::Warn("Scene '{}' is not loaded and cannot be unloaded", name);
        return false;
    }
    _world.DestroySceneNow(*scene);
    // Compared before the erase, which frees the scene.
    bool wasActive = _world._activeScene == scene;
    std::erase_if(_world._scenes, [&](auto& s) { return s.get() == scene; });
    if (wasActive) {
        // Unloading the last scene would leave nothing to make active, so an empty, loaded one
        // takes its place and front() has an element.
        if (_world._scenes.empty()) {
            Scene& empty = _world.CreateScene("Untitled");
            empty._loaded = true;
        }
        _world._activeScene = _world._scenes.front().get();
    }
    return true;
}

Scene* SceneManager::GetActiveScene() const {
    return _world._activeScene;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == _world._persistent.get()) {
        return false;
    }
    _world._activeScene = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : _world._scenes) {
        if (s->_loaded && s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) const {
    for (auto& s : _world._scenes) {
        if (s->_loaded && s->handle() == handle) {
            return s.get();
        }
    }
    return nullptr;
}

int SceneManager::sceneCount() const {
    int n = 0;
    for (auto& s : _world._scenes) {
        n += s->_loaded ? 1 : 0;
    }
    return n;
}

Scene* SceneManager::GetSceneAt(int index) const {
    int n = 0;
    for (auto& s : _world._scenes) {
        if (!s->_loaded) {
            continue;
        }
        // The index counts loaded scenes alone: if the first of three is not loaded, index 0 gives
        // the second. A negative or too large index ends in null.
        if (n++ == index) {
            return s.get();
        }
    }
    return nullptr;
}

}  // namespace engine
