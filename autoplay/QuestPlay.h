#pragma once
// The level's quest as the bot plays it: walking to the hint's target, aiming at it, pressing
// or holding the action button, trying inventory items on it, opening what stands in front of
// it, and going back for pick-ups seen and left behind.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Bounds.h"

#include "autoplay/BotState.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class World;
class Transform;
}  // namespace engine
class GeneralInteractionObject;
class QuestObject;
class QuestPickUpObject;

namespace autoplay {

class AutoplayLog;
class DangerSense;
class ThreatGuess;
class PilotBody;
class HouseKnowledge;

class QuestPlay {
  public:
    QuestPlay(PilotBody& body, const ThreatGuess& guess, const DangerSense& danger,
              const HouseKnowledge& house, AutoplayLog& log, std::mt19937_64& random,
              const BotStates& states);

    void PlayObjective(double now, float dt);
    /// Learns which pick-ups the house holds now (new ones come with the quest's steps).
    void LearnPickUps(engine::World& world);
    /// Keeps in mind pick-ups that have been in view.
    void LookForPickUps();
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
    /// While the step at hand lies on the other floor and a generator's part has been seen on
    /// this one, `target` is put on that part first (no second climb for it later).
    void GatherBeforeClimbing(engine::Transform*& target, double now);
    /// Stands at the foot or head of the stairs, listening, while the way leads to the other
    /// floor and the heart has not been still for long; true while doing so.
    bool WaitAtStairs(double now);
    /// The nearest pick-up seen and not yet taken, while there is time for it; null otherwise.
    engine::Transform* SomethingLeftBehind();

    PilotBody* _body;
    const ThreatGuess* _guess;
    const DangerSense* _danger;
    const HouseKnowledge* _house;
    AutoplayLog* _log;
    std::mt19937_64* _random;
    const BotStates* _states;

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
    double _stairsSince = -1;
    double _climbUntil = 0;

    std::vector<engine::Ref<QuestPickUpObject>> _pickUps;
    std::vector<engine::Ref<QuestObject>> _seenPickUps;
    double _leftBehindTime = 0;
    /// Seconds spent at most going back for things left behind.
    static constexpr double kLeftBehindTime = 60;
};

}  // namespace autoplay
