#pragma once
// Who runs when: the components waiting for Start and the Update, LateUpdate and FixedUpdate
// lists, each in execution order (then creation order). A component joins its lists at the
// next stage after it is added, so one added during a stage first runs in the next one.

#include <vector>

namespace engine {

class Component;

class ComponentSchedule {
  public:
    ComponentSchedule() = default;
    ComponentSchedule(const ComponentSchedule&) = delete;
    ComponentSchedule& operator=(const ComponentSchedule&) = delete;

    /// Lists a component for the stages it overrides (none: nothing to do).
    void Add(Component& c);
    /// Start runs once, before the component's first update; queued once however often asked.
    void QueueStart(Component& c);

    /// Moves newly added components into their lists.
    void MergePending();
    /// Start of every queued component that is still enabled, in execution order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    /// Drops destroyed components from every list and queue.
    void RemoveDestroyed();

  private:
    template <unsigned Stage>
    void RunStage(std::vector<Component*>& list);

    std::vector<Component*> _updateList, _lateList, _fixedList, _pendingAdd;
    std::vector<Component*> _startQueue, _startRun;
};

}  // namespace engine
