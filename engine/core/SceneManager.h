#pragma once
// Loading and unloading scenes: single (replaces every loaded scene but the kept objects) or
// additive, immediate or asynchronous. Asynchronous work completes in step 2 of a later frame
// and calls its completion actions on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;
class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
  public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.f : 0.f; }
    /// Whether the loaded scene was found and built.
    bool succeeded() const { return _succeeded; }
    /// The handle of the scene this load made (0 until it succeeded). Scenes of the same name
    /// are told apart by it: see SceneManager::GetSceneByHandle.
    int sceneHandle() const { return _sceneHandle; }
    /// While false, a finished load waits before it replaces anything (loading screens).
    bool allowSceneActivation = true;
    /// Runs once when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> action);

  private:
    friend class SceneManager;
    enum class Kind { Load, Unload } _kind = Kind::Load;
    std::string _scene;
    LoadSceneMode _mode = LoadSceneMode::Single;
    std::int64_t _readyFrame = 0;
    bool _done = false;
    bool _succeeded = false;
    int _sceneHandle = 0;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

/// Fills a new, empty scene with its objects; false with `error` set when it cannot.
using SceneBuilder = std::function<bool(World& world, Scene& scene, std::string& error)>;
/// Fallback for scenes without a builder of their own (the content loader installs one).
using SceneSource = std::function<bool(World& world, Scene& scene, std::string& error)>;

class SceneManager {
  public:
    explicit SceneManager(World& world);

    void RegisterScene(std::string name, SceneBuilder builder);
    void SetSource(SceneSource source) { _source = std::move(source); }

    /// Inside a frame (an Update, a trigger callback) the load happens at the end of the frame,
    /// so the caller's scene is never torn down under it; outside, at once. A single load
    /// queued in a frame supersedes the loads queued before it in that frame.
    /// Returns false when it ran at once and failed (the old scenes stay).
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* scene);
    /// The first loaded scene of that name.
    Scene* GetSceneByName(std::string_view name) const;
    /// The loaded scene with that handle, or null once it is unloaded.
    Scene* GetSceneByHandle(int handle) const;
    int sceneCount() const;  ///< loaded scenes, not counting the kept-objects scene
    Scene* GetSceneAt(int index) const;

    /// Called after a scene finished loading (its objects awake), in load order.
    void OnSceneLoaded(std::function<void(Scene&, LoadSceneMode)> action);

  private:
    friend class World;
    Scene* LoadNow(const std::string& name, LoadSceneMode mode);  // null on failure
    bool UnloadNow(const std::string& name);
    void CompleteDueOperations();  // frame step 2
    void RunDeferredLoads();       // frame step 8

    World& _world;
    std::unordered_map<std::string, SceneBuilder> _builders;
    SceneSource _source;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    std::vector<std::pair<std::string, LoadSceneMode>> _deferred;
    std::vector<std::function<void(Scene&, LoadSceneMode)>> _loadedActions;
};

}  // namespace engine
