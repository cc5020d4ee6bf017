#pragma once
// The bot inside a level. Each frame it reads what a player can see (the goal line, the hint's
// target, the HUD's heart, arrow and ear, the inventory row, what the crosshair focuses, the
// furniture and traps in view) and answers with fingers on the screen: it closes tutorial
// panels, walks its own path to the current target, turns the view onto it, presses or holds
// the action button, picks inventory items for the generator, disarms traps it sees, and hides
// when the monster comes near, until the heart calms down.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/autoplay/DangerSense.h"
#include "game/autoplay/Navigator.h"

namespace engine {
class World;
class Transform;
class RectTransform;
}  // namespace engine
class Character;
class InteractableObject;
class GeneralInteractionObject;
class SavePlace;
class Trap;
class Granny;
class TutorialPanel;
class QuestObject;
namespace Assets::Scripts::Enviroment {
class Door;
}

namespace autoplay {

class AutoplayLog;
class TouchFingers;

class LevelPilot {
  public:
    LevelPilot(TouchFingers& fingers, AutoplayLog& log, std::uint64_t seed);

    /// A level scene has started (a new player); everything learnt about the last one is dropped.
    /// With `ghost` (the menu's ghost mode on) the monster never sees the player, and the bot
    /// pays it no heed.
    void Begin(engine::World& world, double now, bool ghost = false);
    /// One frame of play at `now` (the bot's seconds; `dt` of them since the last frame).
    void Tick(engine::World& world, double now, float dt);

    bool hidden() const { return _hidden; }

  private:
    enum class Task { Objective, Hide, Flee, Disarm };

    // What the player sees.
    void WatchHud(double now);
    void WatchInventory(double now);
    bool CloseTutorialPanel(double now);

    // What the player does.
    void PlayObjective(engine::World& world, double now, float dt);
    void PlayHide(double now, float dt);
    void StayHidden(double now);
    void PlayDisarm(double now);
    void LookForTraps(engine::World& world, double now);
    /// Keeps in mind pick-ups that have been in view.
    void LookForPickUps(engine::World& world);
    /// The nearest pick-up seen and not yet taken, while there is time for it; null otherwise.
    engine::Transform* SomethingLeftBehind();
    /// The beds and cupboards of the level.
    void LookForFurniture(engine::World& world);
    /// Whether the step at hand is finished before getting out of the way of a monster that
    /// heard the bot.
    bool FinishFirst() const;
    /// `beforehand`: the monster is not near yet but is expected (it heard the bot).
    bool StartHiding(double now, bool beforehand = false);
    /// Where the monster is believed to be: ahead when the heart races as the bot walks,
    /// behind when it slows.
    void TrackThreat(double now);
    /// Keeps in mind an armed trap once it has been in view.
    void Remember(Trap& trap, const engine::Vector3& at, const engine::Vector3& eye,
                  const engine::Vector3& forward);
    /// Keeps in mind the old woman in her chair once she has been in view.
    void Remember(Granny& granny, const engine::Vector3& at, const engine::Vector3& eye,
                  const engine::Vector3& forward);
    /// Whether `p` is where a remembered old woman notices the player (and calls the monster),
    /// or within `margin` metres of it.
    bool ByGranny(const engine::Vector3& p, float margin) const;
    /// Whether the next steps from `at` toward `toward` open a shut door (which creaks loud
    /// enough for a monster near by to hear).
    bool ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// Whether the bot had better wait than open a door now: the heart says it is near enough
    /// to hear the creak.
    bool HoldAtDoor(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// Whether `p` lies on the next few metres of the planned way from `at`.
    bool OnTheWay(const engine::Vector3& p, const engine::Vector3& at) const;
    /// Whether `way` from `at` passes where a remembered old woman notices the player.
    bool WayByGranny(const Navigator& way, const engine::Vector3& at) const;
    /// Whether a remembered trap lies on the straight way to `corner`, and a point to pass it by.
    bool TrapInTheWay(const engine::Vector3& at, const engine::Vector3& corner,
                      engine::Vector3& around) const;
    /// Away from where the monster was heard coming (the last noise made), out of its reach.
    bool StartFleeing(double now);
    /// Keeps the last steps of the bot's own way: a chasing monster runs it down.
    void KeepTrail();
    /// Where the chasing monster is believed to be when `gap` metres of walking behind: back
    /// along `way` from its end to the corner being walked to, then the bot's own trail (only
    /// to its start, when not `mine`).
    engine::Vector3 BackFrom(const Navigator& way, float gap, bool mine = true) const;
    /// Whether the chaser would see the bot (or have caught it) on reaching the end of `way`,
    /// `length` metres of walking off, and slipping in there.
    /// `slipIn`: seconds from getting there to being inside (aim, press).
    bool SeenAtEnd(const Navigator& way, float length, double now, float slipIn = kSlipIn);
    static constexpr float kSlipIn = 1.2f;
    /// Metres of walking it sees at, and metres per second it runs, in this house.
    float SightReach() const;
    float ChaseSpeed() const;
    void PlayFlee(double now, float dt);

    /// Walks along the planned way toward `goal`, planning again when needed; false once
    /// the end of the way is reached.
    bool WalkTo(const engine::Vector3& goal, double now, float dt);
    /// Where to step instead of `toward` so as to pass the armed traps the bot has seen well
    /// clear (world space); `toward` itself when none is in the way.
    engine::Vector3 AroundTraps(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// Turns the view toward a world point.
    void Face(const engine::Vector3& point);
    /// Pushes the joystick so the body walks toward a world point.
    void StepToward(const engine::Vector3& point);
    void Stand();
    /// Presses the action button.
    bool PressAction(double now);
    /// Opens a prop (wardrobe, chest, painting) the crosshair meets in front of `aim`; true while
    /// doing so.
    bool OpenWhatIsInTheWay(const engine::Vector3& aim, double now);
    /// Presses on a pick-up that the crosshair happens to rest on; true while doing so.
    bool PickUpInPassing(double now);
    /// Whether the crosshair rests on `target` (its interactable, or one of its parts).
    bool Focused(const engine::Transform& target) const;
    engine::Vector3 AimPoint(const engine::Transform& target) const;
    engine::Vector3 PlayerAt() const;

    TouchFingers* _fingers;
    AutoplayLog* _log;
    std::mt19937_64 _random;
    Navigator _nav;
    DangerSense _danger;

    engine::Ref<Character> _character;
    engine::Ref<engine::RectTransform> _stickArea;
    engine::Ref<engine::RectTransform> _lookArea;
    engine::Ref<TutorialPanel> _tutorial;
    std::vector<engine::Ref<SavePlace>> _places;
    std::vector<engine::Ref<Assets::Scripts::Enviroment::Door>> _doors;
    bool _heldAtDoor = false;

    Task _task = Task::Objective;
    bool _ghost = false;
    double _nextActionAt = 0;
    double _nextTrapLook = 0;
    double _nextFurnitureLook = 0;
    double _nextPlanAt = 0;

    // The current target, as the hint shows it.
    engine::Ref<engine::Transform> _target;
    engine::Ref<QuestObject> _targetQuest;
    engine::Ref<QuestObject> _lastPassing;
    std::vector<engine::Ref<GeneralInteractionObject>> _openedProps;
    std::string _targetName;
    int _presses = 0;
    int _slotTry = 0;
    int _approach = 0;
    double _targetSince = 0;
    double _arrivedAt = -1;
    bool _hintAsked = false;
    engine::Vector3 _approachPoint{0};
    float _targetDistance = 1e9f;  ///< metres of the way left to the target
    bool _exitOpen = false;

    // Progress checks: a bot that stops getting anywhere takes a detour.
    engine::Vector3 _lastCheckAt{0};
    double _nextProgressCheck = 0;
    int _stalls = 0;
    bool _detour = false;
    engine::Vector3 _detourPoint{0};

    // Hiding.
    engine::Ref<SavePlace> _place;
    bool _hidden = false;
    double _hiddenSince = 0;
    double _noHideUntil = 0;
    double _hideStarted = 0;
    bool _hideBeforehand = false;
    bool _heardWhileHidden = false;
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
    int _level = 0;
    engine::Vector3 _threat{0};
    bool _hasThreat = false;
    double _threatAt = -10;  ///< when the heart or the arrow last told where it is
    double _nextThreatCheck = 0;
    double _threatCheckAt = 0;
    double _intoItAt = -1;  ///< when the bot last found itself walking toward the monster
    engine::Vector3 _threatCheckFrom{0};

    // A trap being disarmed.
    engine::Ref<Trap> _trap;
    double _trapSince = 0;
    std::vector<engine::Ref<Trap>> _skippedTraps;
    std::vector<engine::Ref<Trap>> _seenTraps;
    std::vector<engine::Ref<Granny>> _seenGrannies;
    std::vector<engine::Ref<QuestObject>> _seenPickUps;
    double _leftBehindTime = 0;
    /// Seconds spent at most going back for things left behind.
    static constexpr double kLeftBehindTime = 60;
    bool _panelUp = false;
    bool _nudging = false;
    int _nudgeFrames = 0;
    int _nudgeTry = 0;     ///< which way round the next shove goes
    int _nudgeLonger = 0;  ///< frames added to the push after shoves that did not move the body
    engine::Vector3 _nudgeDirection{0};
    engine::Vector3 _nudgeFrom{0};
    /// Metres one shove of the stick moves the body from a stand; learnt as the bot goes.
    float _stepLength = 1.4f;
    engine::Vector3 _lastAt{0};
    int _stillFrames = 0;
    bool _caught = false;

    // What was seen last frame, to log changes.
    std::string _goalText;
    std::vector<std::pair<std::string, int>> _items;
    bool _beating = false;
    bool _chased = false;
};

}  // namespace autoplay
