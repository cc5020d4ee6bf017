#pragma once
// The platform asking the game to pause: Escape, the window losing focus, or the app going to
// the background on a phone. The app front raises it; the game's pause panel subscribes.
// Requests queue and reach the listeners inside the next frame (PlatformInput phase), where a
// listener may change the time scale, show panels or load scenes like any frame code.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

enum class PauseReason { Escape, FocusLost, Background };

class PauseRequest final : public WorldSystem {
  public:
    using Listener = std::function<void(PauseReason)>;

    explicit PauseRequest(World&) { _pending.reserve(8); }

    /// Returns a handle for Unsubscribe.
    int Subscribe(Listener listener) {
        _listeners.emplace_back(++_nextId, std::move(listener));
        return _nextId;
    }
    void Unsubscribe(int handle) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->first == handle) {
                _listeners.erase(it);
                return;
            }
        }
    }

    /// Called by the platform front between frames.
    void Request(PauseReason reason) { _pending.push_back(reason); }
    /// Requests delivered so far (diagnostics and tests).
    int delivered() const { return _delivered; }

    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::PlatformInput || _pending.empty()) return;
        _delivering.swap(_pending);
        for (PauseReason r : _delivering) {
            ++_delivered;
            auto listeners = _listeners;  // a listener may unsubscribe while it runs
            for (auto& [id, fn] : listeners) {
                if (fn) fn(r);
            }
        }
        _delivering.clear();
    }

  private:
    std::vector<std::pair<int, Listener>> _listeners;
    std::vector<PauseReason> _pending, _delivering;
    int _nextId = 0;
    int _delivered = 0;
};

}  // namespace engine
