#pragma once
// Getting out of the monster's way: hiding in a bed or cupboard, fleeing where none is at hand,
// waiting out its roar, staying hidden and coming out again, and holding back from a door whose
// creak it would hear.

#include <vector>

#include "autoplay/BotState.h"
#include "autoplay/Navigator.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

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
class Pitfalls;
class HouseKnowledge;
class PilotBody;
class ThreatGuess;

class Evasion {
  public:
    Evasion(PilotBody& body, const Pitfalls& pitfalls, const DangerSense& danger, ThreatGuess& guess,
            const HouseKnowledge& house, AutoplayLog& log, BotStates& states);

    /// Whether the monster never sees the player.
    void Begin(engine::World& world, bool ghost);
    /// Learns the beds, cupboards and doors of the house as it stands now.
    void LookForFurniture(engine::World& world);
    /// A blow: a hiding place is looked for again at once.
    void AfterBlow();

    /// `beforehand`: the monster is not near yet but is expected (it heard the bot).
    /// `nearby`: only a place within so many metres of walking, wherever the monster is believed to be.
    bool StartHiding(double now, bool beforehand = false, float nearby = 0);
    /// Away from where the monster is believed to be, out of its reach.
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

    bool hidden() const { return _states->Is(BotState::Hidden); }
    /// No new hiding place is sought before this (unless it is already on the bot).
    double noHideUntil() const { return _noHideUntil; }

  private:
    /// Whether the next steps from `at` toward `toward` open a shut door (which creaks loud
    /// enough for a monster near by to hear).
    bool ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// The next side of the place to stand at, with the crosshair on it from there.
    void TryAnotherSide(SavePlace& place, const engine::Vector3& aim);

    PilotBody* _body;
    const Pitfalls* _pitfalls;
    const DangerSense* _danger;
    ThreatGuess* _guess;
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
    int _hideSide = 0;  ///< sides tried after the first stand by the place found nothing
    engine::Vector3 _hideSidePoint{0};
    double _hideArrivedAt = -1;
    bool _heardWhileHidden = false;
    engine::Ref<SavePlace> _leftPlace;  ///< the place just come out of
    double _leftAt = -100;
    float _leftDistance = 0;  ///< what the heart said on coming out
    double _offSince = -1;    ///< hidden, since when the heart has said it goes off
    // Fleeing: where to.
    engine::Vector3 _fleePoint{0};
    double _fleeSince = 0;
    double _fleeCheckAt = 0;
    bool _fleeArrived = false;
    bool _fleeBeforehand = false;
    bool _heardWhileFleeing = false;
    double _nextChaseHideTry = 0;
    double _nextHideCheck = 0;
    Navigator _chaserWay;  ///< the way the chaser would run to a flight's end
    Navigator _noWay;
};

}  // namespace autoplay
