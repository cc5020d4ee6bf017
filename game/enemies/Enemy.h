#pragma once
// The monster: one component on a scene object that also carries a navigation agent, an
// animator, a kinematic rigid body and a trigger collider tagged "Enemy". Every frame it
// refreshes its walking distance to the player, runs its vision test and hands the answer to
// its current state. Owns its sensors, navigation, animation facade and state.
//
// Bad content (no tuning asset or a broken one, no agent, no navigation mesh under the agent)
// is logged once naming the object, and the monster stays inert: no state, no path, no voice.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/DisposableSet.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyState.h"
#include "game/enemies/MonsterDebrief.h"
#include "game/enemies/MonsterEvent.h"
#include "game/enemies/MonsterMoveType.h"

namespace engine {
class NavMeshAgent;
class Animator;
class Rigidbody;
}  // namespace engine

class EnemyAudio;
class EnemyPoints;
class RoomDetector;
class Room;
namespace Assets::Scripts::Enemies {
class EnemySensors;
class EnemyNavigation;
class MonsterAnimationController;
}  // namespace Assets::Scripts::Enemies

class Enemy : public engine::Component {
  public:
    using EnemyState = Assets::Scripts::Enemies::EnemyState;
    using EnemyNavigation = Assets::Scripts::Enemies::EnemyNavigation;
    using EnemySensors = Assets::Scripts::Enemies::EnemySensors;
    using MonsterAnimationController = Assets::Scripts::Enemies::MonsterAnimationController;

    static constexpr const char* TypeName = "Enemy";
    static void Describe(engine::Fields<Enemy>& f);

    Enemy();
    ~Enemy() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    bool OnMessage(std::string_view name) override;

    // Serialized, set in the level design.
    std::shared_ptr<const EnemyData> Data;           ///< the tuning asset
    engine::Ref<engine::Transform> Target;           ///< the player: looked for, chased, turned toward
    engine::Ref<EnemyAudio> Audio;                   ///< the monster's voice
    engine::Ref<RoomDetector> _roomDetector;         ///< the monster's own room probe
    engine::Ref<EnemyPoints> _pathPoints;            ///< patrol points of every level but the first
    engine::Ref<EnemyPoints> _pathPointsFirstLevel;  ///< patrol points of the first level
    engine::Ref<engine::Transform> ScanerTransform;  ///< the eye: vision cone and sight line start here
    engine::Ref<engine::Transform> HeadTransform;    ///< turns toward the player during a chase

    /// Raised by OnEnemyAttack (the attack animation, when the blow lands).
    MonsterEvent OnEnemyAttackEvent;
    /// False once the player has died; never set back within a level.
    bool PlayerAlive = true;

    /// Valid from creation on (also for an inert monster; it then drives no animator).
    MonsterAnimationController& AnimatorController() const { return *_animatorController; }
    /// Valid from creation on for a monster that is not inert.
    EnemyNavigation& Navigation() const { return *_navigation; }
    /// The room the monster's room probe last entered; null before the first.
    Room* CurrentRoom() const;
    /// False when bad content left the monster without senses or navigation.
    bool IsActiveMonster() const { return _ready; }

    /// False when the player is dead; otherwise the vision test.
    bool ScanForTarget();
    /// True for a global noise; otherwise the hearing test.
    bool IsHearing(const engine::Vector3& position, float noizePower, bool isGlobal);
    /// Makes `enemyState` current, unless it redirected while being made (the redirect target
    /// already is). The state it replaces lives on to the end of the frame.
    void SetState(std::unique_ptr<EnemyState> enemyState);
    /// The current state; null for an inert monster. Valid until the next SetState.
    EnemyState* CurrentState() const { return _currentState.get(); }
    /// Agent speed and animation for `moveType`; nothing while limping.
    void SetMoveType(MonsterMoveType moveType);
    void OnPlayerHide();
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable);
    /// Puts the agent at `atTransform`'s position (on the mesh) and faces its forward; the state stays.
    void Warp(const engine::Transform& atTransform);
    /// Limps at LimpSpeed for `duration` seconds of game time; a second call restarts the limp.
    void OnSlowDown(float duration);
    /// Stops the rigid body on the monster's object.
    void ClearVelocity();
    /// Raises OnEnemyAttackEvent.
    void OnEnemyAttack();
    void OnPlayerDeath();

    bool isLamp() const { return _isLamp; }
    /// What the monster saw and heard, for the death debrief.
    const MonsterDebrief& debrief() const { return _debrief; }
    engine::NavMeshAgent* navMeshAgent() const { return _navMeshAgent.get(); }
    EnemySensors* sensors() const { return _sensors.get(); }

  private:
    /// Patrol once the tutorial is done; before that Idle for 40 s.
    void MakeInitialState();
    /// One log line naming the object and what is wrong; false when the monster can run.
    bool ReportBadContent();
    void DropRetired();

    std::unique_ptr<EnemyState> _currentState;
    const EnemyState* _initialState = nullptr;          // compared only, never dereferenced
    std::vector<std::unique_ptr<EnemyState>> _retired;  // replaced this frame, freed at its end
    bool _isLamp = false;
    bool _ready = false;  // senses and navigation made
    std::unique_ptr<EnemySensors> _sensors;
    std::unique_ptr<EnemyNavigation> _navigation;
    std::unique_ptr<MonsterAnimationController> _animatorController;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Rigidbody> _body;
    engine::DisposableSet _disposable;  // the slow-down timer
    MonsterDebrief _debrief;
};
