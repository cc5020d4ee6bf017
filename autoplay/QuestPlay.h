#pragma once
// The level's quest as the bot plays it: walking to the hint's target, aiming at it, pressing
// or holding the action button, trying inventory items on it, opening what stands in front of
// it, and going back for pick-ups seen and left behind.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Bounds.h"

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "autoplay/PilotTask.h"

namespace engine {
class World;
class Transform;
}  // namespace engine
class GeneralInteractionObject;
class QuestObject;

namespace autoplay {

class AutoplayLog;
class DangerSense;
class Escape;
class PilotBody;

class QuestPlay {
  public:
    QuestPlay(PilotBody& body, const Escape& escape, const DangerSense& danger, AutoplayLog& log,
              std::mt19937_64& random, const PilotTask& task);

    /// Learns the level's map: where a player who knows the house looks for things.
    /// `level`: the house's number (0-based).
    void Begin(engine::World& world, int level);
    void PlayObjective(double now, float dt);
    /// Keeps in mind pick-ups that have been in view.
    void LookForPickUps(engine::World& world);
    /// Whether the step at hand is finished before getting out of the way of a monster that
    /// heard the bot.
    bool FinishFirst() const;

    /// Metres of the way left to the target.
    float targetDistance() const { return _targetDistance; }
    /// The level's goal is done: the way out is open.
    bool exitOpen() const { return _exitOpen; }

  private:
    /// Opens a prop (wardrobe, chest, painting) the crosshair meets in front of `aim`; true while
    /// doing so.
    bool OpenWhatIsInTheWay(const engine::Vector3& aim, double now);
    /// Presses on a pick-up that the crosshair happens to rest on; true while doing so.
    bool PickUpInPassing(double now);
    /// While the step at hand lies upstairs and the generator's parts down here, goes for them
    /// first (a part seen, or the next room where they lie, looked round); true while walking
    /// or looking, with `target` put on a part seen.
    bool GatherBeforeClimbing(engine::Transform*& target, double now, float dt);
    /// Stands at the foot or head of the stairs, listening, while the way leads to the other
    /// floor and the heart has not been still for long; true while doing so.
    bool WaitAtStairs(double now);
    /// The nearest pick-up seen and not yet taken, while there is time for it; null otherwise.
    engine::Transform* SomethingLeftBehind();

    PilotBody* _body;
    const Escape* _escape;
    const DangerSense* _danger;
    AutoplayLog* _log;
    std::mt19937_64* _random;
    const PilotTask* _task;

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
    int _level = 0;
    static constexpr int kPartRoomCount = 3;
    std::array<bool, kPartRoomCount> _roomLooked{};
    std::array<engine::Bounds, kPartRoomCount> _partRooms{};  ///< from the map, by name
    bool _partRoomsFound = false;
    int _room = -1;
    double _lookingSince = -1;
    double _stairsSince = -1;
    double _climbUntil = 0;

    std::vector<engine::Ref<QuestObject>> _seenPickUps;
    double _leftBehindTime = 0;
    /// Seconds spent at most going back for things left behind.
    static constexpr double kLeftBehindTime = 60;
};

}  // namespace autoplay
