#pragma once
// Where the bot believes the monster to be, from what it has seen and heard: the noise it
// made (the ear), the heart quickening or slowing as it walks one way, a monster in plain
// view, the chase along the bot's own trail; and whether a chaser would see it get somewhere.

#include <array>
#include <limits>

#include "autoplay/Navigator.h"
#include "engine/math/Math.h"

namespace autoplay {

class AutoplayLog;
class DangerSense;
class HouseKnowledge;
class PilotBody;
class Senses;

class ThreatGuess {
  public:
    ThreatGuess(const PilotBody& body, const DangerSense& danger, const HouseKnowledge& house,
                AutoplayLog& log);

    /// Whether the monster never sees the player (the menu's ghost mode).
    void SetGhost(bool ghost) { _ghost = ghost; }

    // What the HUD tells.
    /// The ear blinked: the monster heard the bot where it stands now.
    void NoiseHeard(double now);
    /// The chase music started.
    void ChaseStarts(double now);
    /// A lost health point is a blow; it roars a moment after one. True on a blow.
    bool CountBlows(double now);
    /// Where the monster is believed to be: ahead when the heart races as the bot walks,
    /// behind when it slows.
    void TrackThreat(double now);
    /// A monster in plain view (on screen, nothing between, lit or near) is where the eyes
    /// say: that beats any guess from the heart.
    void Spot(const Senses& senses, double now);
    /// Keeps the last steps of the bot's own way: a chasing monster runs it down.
    void KeepTrail();

    /// Takes the monster to be at `at` (as told at `now`), or only supposes so.
    void Believe(const engine::Vector3& at, double now);
    void Suppose(const engine::Vector3& at);
    bool hasThreat() const { return _hasThreat; }
    /// Where it is believed to be (the body's middle height).
    const engine::Vector3& at() const { return _threat; }

    /// Whether the chaser would see the bot (or have caught it) on reaching the end of `way`,
    /// `length` metres of walking off, and slipping in there.
    /// `slipIn`: seconds from getting there to being inside (aim, press).
    bool SeenAtEnd(const Navigator& way, float length, double now, float slipIn = kSlipIn);
    static constexpr float kSlipIn = 1.2f;

    /// A monster is in view this frame within `metres`.
    bool SeenWithin(float metres) const { return _seenDistance < metres; }
    /// Until then the monster is expected, coming to a noise the bot made.
    double expectUntil() const { return _expectUntil; }
    /// When the bot last found itself walking toward the monster.
    double intoItAt() const { return _intoItAt; }
    /// Until then it stands roaring after a blow.
    double rageUntil() const { return _rageUntil; }

  private:
    /// Where the chasing monster is believed to be when `gap` metres of walking behind: back
    /// along `way` from its end to the corner being walked to, then the bot's own trail (only
    /// to its start, when not `mine`).
    engine::Vector3 BackFrom(const Navigator& way, float gap, bool mine = true) const;

    const PilotBody* _body;
    const DangerSense* _danger;
    const HouseKnowledge* _house;
    AutoplayLog* _log;
    bool _ghost = false;

    Navigator _chaserWay;  ///< the way the chaser is believed to run
    Navigator _noWay;
    // The bot's last steps, newest at _trailHead - 1 (ring), on the floor.
    static constexpr int kTrail = 48;
    std::array<engine::Vector3, kTrail> _trail{};
    int _trailCount = 0;
    int _trailHead = 0;
    int _health = -1;
    double _rageUntil = 0;
    double _expectUntil = 0;
    engine::Vector3 _threat{0};
    bool _hasThreat = false;
    double _threatAt = -10;  ///< when the heart or the arrow last told where it is
    double _nextThreatCheck = 0;
    double _threatCheckAt = 0;
    double _intoItAt = -1;  ///< when the bot last found itself walking toward the monster
    engine::Vector3 _threatCheckFrom{0};
    /// Flat metres to the nearest monster in view this frame; infinite with none.
    float _seenDistance = std::numeric_limits<float>::infinity();
};

}  // namespace autoplay
