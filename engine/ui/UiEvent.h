#pragma once
// A list of listeners a widget calls (button clicks, toggle changes). Listeners may add or
// remove listeners, or destroy the widget, while they run.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Returns a handle for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int handle) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->first == handle) {
                _listeners.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) {
        // A copy, so listeners that change the list do not disturb this call.
        auto listeners = _listeners;
        for (auto& [id, fn] : listeners) {
            if (fn) fn(args...);
        }
    }

  private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
};

}  // namespace engine
