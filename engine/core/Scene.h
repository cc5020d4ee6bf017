/*
 * Owns its objects through unique_ptr and offers read access to them, while the befriended world,
 * scene manager and destroy queue can change the private state directly.
 */
#pragma once
// A loaded scene: owns its GameObjects.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
  public:
    Scene(World& world, std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    World& world() const { return *_world; }

    /// Root objects in creation order (destroyed ones left out).
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

  private:
    friend class World;
    friend class DestroyQueue;
    friend class SceneManager;
    World* _world;
    std::string _name;
    int _handle;
    // Set by SceneManager after a successful build. Its lookups by name, handle and index skip the
    // scene until then.
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
