/*
 * Keeps one sorted list of components per stage and a queue of first Starts, all as plain pointers
 * that own nothing. New components wait in a pending list until a stage begins, so Add never
 * touches a list that is being walked. A stage skips components that haven't started, which ties
 * the updates to RunStarts. RemoveDestroyed has to run before destroyed components are freed.
 */
#include "engine/core/ComponentSchedule.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Lower order first, then lower instance id, so the sequence doesn't depend on how the lists were
// filled: -5 runs before 0, and two zeros run by id.
bool RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) {
        return a->executionOrder() < b->executionOrder();
    }
    return a->instanceId() < b->instanceId();
}
}  // namespace

void ComponentSchedule::Add(Component& c) {
    if (c._stages != 0) {
        _pendingAdd.push_back(&c);
    }
}

void ComponentSchedule::QueueStart(Component& c) {
    if (c._startQueued) {
        return;
    }
    c._startQueued = true;
    _startQueue.push_back(&c);
}

void ComponentSchedule::MergePending() {
    if (_pendingAdd.empty()) {
        return;
    }
    auto insert = [](std::vector<Component*>& list, Component* c) {
        // Inserting at the upper bound keeps the list sorted without sorting it again.
        list.insert(std::upper_bound(list.begin(), list.end(), c, RunsBefore), c);
    };
    for (Component* c : _pendingAdd) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (c->_stages & StageUpdate) {
            insert(_updateList, c);
        }
        if (c->_stages & StageLateUpdate) {
            insert(_lateList, c);
        }
        if (c->_stages & StageFixedUpdate) {
            insert(_fixedList, c);
        }
    }
    _pendingAdd.clear();
}

void ComponentSchedule::RunStarts() {
    if (_startQueue.empty()) {
        return;
    }
    // The swap leaves an empty queue for components that a Start callback adds or enables; those
    // start in the next RunStarts.
    _startRun.swap(_startQueue);
    _startQueue.clear();
    std::stable_sort(_startRun.begin(), _startRun.end(), RunsBefore);
    for (size_t i = 0; i < _startRun.size(); ++i) {
        Component* c = _startRun[i];
        if (c->IsDestroyed()) {
            continue;
        }
        // Cleared even if the component is skipped below, otherwise QueueStart would ignore it
        // when it is enabled again.
        c->_startQueued = false;
        // A component disabled before its first frame starts when it is next enabled.
        if (!c->_enabledState || c->_started) {
            continue;
        }
        c->_started = true;
        c->Start();
    }
    _startRun.clear();
}

template <unsigned Stage>
void ComponentSchedule::RunStage(std::vector<Component*>& list) {
    MergePending();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component added during Update is already listed for LateUpdate, but is passed over
        // there until its Start has been called.
        if (!c->_started || !c->_enabledState || c->IsDestroyed()) {
            continue;
        }
        if constexpr (Stage == StageUpdate) {
            c->Update();
        }
        if constexpr (Stage == StageLateUpdate) {
            c->LateUpdate();
        }
        if constexpr (Stage == StageFixedUpdate) {
            c->FixedUpdate();
        }
    }
}

void ComponentSchedule::RunFixedUpdate() {
    RunStage<StageFixedUpdate>(_fixedList);
}

void ComponentSchedule::RunUpdate() {
    RunStage<StageUpdate>(_updateList);
}

void ComponentSchedule::RunLateUpdate() {
    RunStage<StageLateUpdate>(_lateList);
}

void ComponentSchedule::RemoveDestroyed() {
    // The test reads the component itself, so it is valid only while the destroyed ones are still
    // in memory.
    auto dead = [](Component* c) { return c->IsDestroyed(); };
    std::erase_if(_updateList, dead);
    std::erase_if(_lateList, dead);
    std::erase_if(_fixedList, dead);
    std::erase_if(_pendingAdd, dead);
    std::erase_if(_startQueue, dead);
}

}  // namespace engine
