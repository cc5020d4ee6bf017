#pragma once
// Objects marked destroyed, waiting for their farewell: OnDisable and OnDestroy of their
// components, then unlinking from the hierarchy and removal from their scenes. Objects that
// callbacks destroy meanwhile join the same pass.

#include <vector>

namespace engine {

class ComponentSchedule;
class GameObject;
class Object;
class Scene;

class DestroyQueue {
  public:
    DestroyQueue() = default;
    DestroyQueue(const DestroyQueue&) = delete;
    DestroyQueue& operator=(const DestroyQueue&) = delete;

    /// Queues an object already marked destroyed (a game object with its subtree marked).
    void Push(Object& object);
    bool empty() const { return _queue.empty(); }

    /// Runs the farewells and frees the queued objects, and any destroyed meanwhile. A call
    /// from inside one of those callbacks returns at once: the running pass picks its work up.
    void Process(ComponentSchedule& schedule);

    /// `root` and its descendants, depth first in child order, root first.
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

  private:
    std::vector<Object*> _queue, _batch;
    std::vector<Scene*> _sweepScenes;
    bool _needsCompaction = false;
    bool _processing = false;
};

}  // namespace engine
