#pragma once
// What in the house hurts or gives the player away, as the bot learns it: armed traps it has
// seen (walked round, or disarmed when on the way) and the old woman in her chair.

#include <vector>

#include "autoplay/BotState.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class World;
}  // namespace engine
class Trap;
class Granny;

namespace autoplay {

class AutoplayLog;
class Navigator;
class PilotBody;
class HouseKnowledge;

class Pitfalls {
  public:
    Pitfalls(PilotBody& body, const HouseKnowledge& house, AutoplayLog& log, BotStates& states);

    /// Learns which traps and old women the house holds now (traps come with the quest's steps).
    void Learn(engine::World& world);
    /// Keeps in mind the traps and the old woman in view; a trap ahead on the way is taken on.
    void LookForTraps(double now);
    void PlayDisarm(double now);

    /// Whether `p` is where a remembered old woman notices the player (and calls the monster),
    /// or within `margin` metres of it.
    bool ByGranny(const engine::Vector3& p, float margin) const;
    /// Whether `way` from `at` passes where a remembered old woman notices the player.
    bool WayByGranny(const Navigator& way, const engine::Vector3& at) const;
    /// Whether a remembered trap lies on the straight way to `corner`, and a point to pass it by.
    bool TrapInTheWay(const engine::Vector3& at, const engine::Vector3& corner,
                      engine::Vector3& around) const;
    /// Where to step instead of `toward` so as to pass the armed traps the bot has seen well
    /// clear (world space); `toward` itself when none is in the way.
    engine::Vector3 AroundTraps(const engine::Vector3& at, const engine::Vector3& toward) const;
    /// Whether one of the traps seen before holds the player now.
    bool CaughtInKnownTrap() const;

  private:
    /// Keeps in mind an armed trap once it has been in view.
    void Remember(Trap& trap);
    /// Keeps in mind the old woman in her chair once she has been in view.
    void Remember(Granny& granny, const engine::Vector3& at, const engine::Vector3& eye);
    /// Whether `p` lies on the next few metres of the planned way from `at`.
    bool OnTheWay(const engine::Vector3& p, const engine::Vector3& at) const;

    PilotBody* _body;
    const HouseKnowledge* _house;
    AutoplayLog* _log;
    BotStates* _states;

    // A trap being disarmed.
    engine::Ref<Trap> _trap;
    double _trapSince = 0;
    std::vector<engine::Ref<Trap>> _traps;
    std::vector<engine::Ref<Granny>> _grannies;
    std::vector<engine::Ref<Trap>> _skippedTraps;
    std::vector<engine::Ref<Trap>> _seenTraps;
    std::vector<engine::Ref<Granny>> _seenGrannies;
    bool _nudging = false;
    int _nudgeFrames = 0;
    int _nudgeTry = 0;     ///< which way round the next shove goes
    int _nudgeLonger = 0;  ///< frames added to the push after shoves that did not move the body
    engine::Vector3 _nudgeDirection{0};
    engine::Vector3 _nudgeFrom{0};
    /// Metres one shove of the stick moves the body from a stand; learnt as the bot goes.
    float _stepLength = 1.4f;
};

}  // namespace autoplay
