#pragma once
// The bot in front of the menu: accepts the consent panel, opens the level selection, taps the
// wanted level's slot, and taps the loading panel once the level has loaded.

#include <string>

namespace engine {
class World;
}

namespace autoplay {

class AutoplayLog;
class TouchFingers;

class MenuPilot {
  public:
    MenuPilot(TouchFingers& fingers, AutoplayLog& log) : _fingers(fingers), _log(log) {}

    /// One frame in the menu at `now` (the bot's seconds). `wanted` is the slot to start (0-based),
    /// or -1 for the first unlocked level without a best time (else the first). True once the
    /// slot has been tapped.
    bool Tick(engine::World& world, double now, int wanted);
    /// One frame under the loading panel: taps it once the level has loaded. True on the tap.
    bool PassLoadingPanel(double now);

    /// Before choosing a level, set the menu's ghost-mode switch to this (unset: leave it).
    void WantGhostMode(bool on) {
        _ghostSet = true;
        _ghostOn = on;
    }

    /// Set when the wanted slot cannot be had (not in the list, or locked); play stops there.
    const std::string& failure() const { return _failure; }
    /// Slots the level selection shows (0 until it has been opened).
    int slotCount() const { return _slotCount; }
    /// The menu's ghost-mode switch as last seen: on, the monster never sees the player.
    bool ghostMode() const { return _ghostSeen; }
    /// The slot tapped last.
    int chosen() const { return _chosen; }

  private:
    bool Ready(double now) const { return now >= _nextTapAt; }
    void Tapped(double now) { _nextTapAt = now + TapPause; }

    /// Seconds between two taps: panels fade before they take touches.
    static constexpr double TapPause = 0.4;

    TouchFingers& _fingers;
    AutoplayLog& _log;
    double _nextTapAt = 0;
    int _slotCount = 0;
    int _chosen = -1;
    bool _ghostSet = false;
    bool _ghostOn = false;
    bool _ghostSeen = false;
    std::string _failure;
};

}  // namespace autoplay
