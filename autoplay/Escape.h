#pragma once
// Getting out of the monster's way: hiding in a bed or cupboard, fleeing where none is at hand,
// the chase (where it is believed to be, along the bot's own trail), waiting out its roar,
// staying hidden and coming out again.

#include <array>
#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "autoplay/Navigator.h"
#include "autoplay/BotState.h"

namespace engine {
class World;
}  // namespace engine
class SavePlace;
namespace Assets::Scripts::Enviroment {
class Door;
}

namespace autoplay {

class AutoplayLog;
class DangerSense;
class Hazards;
class PilotBody;
class HouseKnowledge;
class Senses;

class Escape {
  public:
    Escape(PilotBody& body, const Hazards& hazards, const DangerSense& danger, const HouseKnowledge& house,
           AutoplayLog& log, BotStates& states);

    /// Whether the monster never sees the player.
    void Begin(engine::World& world, bool ghost);

    // What the HUD tells.
    /// The ear blinked: the monster heard the bot where it stands now.
    void NoiseHeard(double now);
    /// The chase music started.
    void ChaseStarts(double now);
    /// A lost health point is a blow; it roars a moment after one.
    void CountBlows(double now);
    /// Where the monster is believed to be: ahead when the heart races as the bot walks,
    /// behind when it slows.
    void TrackThreat(double now);
    /// A monster in plain view (on screen, nothing between, not too far in the dark) is where
    /// the eyes say: that beats any guess from the heart.
    void Spot(const Senses& senses, double now);
    /// Keeps the last steps of the bot's own way: a chasing monster runs it down.
    void KeepTrail();
    /// Learns the beds, cupboards and doors of the house as it stands now.
    void LookForFurniture(engine::World& world);

    /// `beforehand`: the monster is not near yet but is expected (it heard the bot).
    /// `nearby`: only a place within so many metres of walking, wherever the monster is believed to be.
    bool StartHiding(double now, bool beforehand = false, float nearby = 0);
    /// Away from where the monster was heard coming (the last noise made), out of its reach.
    bool StartFleeing(double now);
    /// Out of sight, or well away, before a monster that heard the bot comes.
    void GetAwayBeforehand(double now);
    void PlayHide(double now, float dt);
    void PlayFlee(double now, float dt);
    void StayHidden(double now);
    /// Just out of a hiding place, the bot stands a moment by it and listens: a heart that says
    /// the monster is near or coming is the monster coming back, and the place is right here.
    /// True while it listens (the frame is done); false once it goes on (or back in).
    bool ListenOnComingOut(double now);

    /// Whether the bot had better wait than open a door now: the heart says it is near enough
    /// to hear the creak.
    bool HoldAtDoor(const engine::Vector3& at, const engine::Vector3& toward) const;

    /// A monster is in view this frame within `metres`.
    bool SeenWithin(float metres) const { return _seenDistance < metres; }
    bool hidden() const { return _states->Is(BotState::Hidden); }
    /// No new hiding place is sought before this (unless it is already on the bot).
    double noHideUntil() const { return _noHideUntil; }
    /// Until then the monster is expected, coming to a noise the bot made.
    double expectUntil() const { return _expectUntil; }
    /// When the bot last found itself walking toward the monster.
    double intoItAt() const { return _intoItAt; }

  private:
    /// Whether the next steps from `at` toward `toward` open a shut door (which creaks loud
    /// enough for a monster near by to hear).
    bool ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// Where the chasing monster is believed to be when `gap` metres of walking behind: back
    /// along `way` from its end to the corner being walked to, then the bot's own trail (only
    /// to its start, when not `mine`).
    engine::Vector3 BackFrom(const Navigator& way, float gap, bool mine = true) const;
    /// Whether the chaser would see the bot (or have caught it) on reaching the end of `way`,
    /// `length` metres of walking off, and slipping in there.
    /// `slipIn`: seconds from getting there to being inside (aim, press).
    bool SeenAtEnd(const Navigator& way, float length, double now, float slipIn = kSlipIn);
    static constexpr float kSlipIn = 1.2f;

    PilotBody* _body;
    const Hazards* _hazards;
    const DangerSense* _danger;
    const HouseKnowledge* _house;
    AutoplayLog* _log;
    BotStates* _states;
    bool _ghost = false;

    std::vector<engine::Ref<SavePlace>> _places;
    std::vector<engine::Ref<Assets::Scripts::Enviroment::Door>> _doors;

    // Hiding.
    engine::Ref<SavePlace> _place;
    double _hiddenSince = 0;
    double _noHideUntil = 0;
    double _hideStarted = 0;
    float _hideFrom = 0;  ///< the heart's distance when the bot set off to hide
    bool _hideBeforehand = false;
    bool _heardWhileHidden = false;
    engine::Ref<SavePlace> _leftPlace;  ///< the place just come out of
    double _leftAt = -100;
    float _leftDistance = 0;  ///< what the heart said on coming out
    double _offSince = -1;    ///< hidden, since when the heart has said it goes off
    double _expectUntil = 0;
    // Fleeing: where to, and where the monster is believed to be: at first the last noise it
    // heard, then ahead whenever the heart quickens as the bot walks, behind when the arrow
    // shows.
    engine::Vector3 _fleePoint{0};
    double _fleeSince = 0;
    double _fleeCheckAt = 0;
    bool _fleeArrived = false;
    bool _fleeBeforehand = false;
    bool _heardWhileFleeing = false;
    double _nextChaseHideTry = 0;
    double _nextHideCheck = 0;
    Navigator _chaserWay;  ///< the way the chaser is believed to run
    Navigator _noWay;
    // The bot's last steps, newest at _trailHead - 1 (ring), on the floor.
    static constexpr int kTrail = 48;
    std::array<engine::Vector3, kTrail> _trail{};
    int _trailCount = 0;
    int _trailHead = 0;
    int _health = -1;
    double _rageUntil = 0;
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
