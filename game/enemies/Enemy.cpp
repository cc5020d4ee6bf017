/*
 * Drives the monster by wiring its parts together in Awake and then delegating to the current
 * state object. Update refreshes the path distance, scans for the player, feeds the debrief and
 * passes the sight result to the state, while noise and hiding events are forwarded to that same
 * state. States replace one another through SetState, which parks the old one in `_retired` until
 * LateUpdate frees it. `_ready` separates a working monster from an inert one, and `_isLamp` locks
 * the movement speed while a limp lasts.
 */
#include "game/enemies/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/EnemySensors.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/host/TagsAndLayers.h"
#include "game/level/PlayerData.h"
#include "game/player/RoomDetector.h"

using Assets::Scripts::Enemies::IdleEnemyState;
using Assets::Scripts::Enemies::PatrolEnemyState;

namespace {
// Before the tutorial is done the monster stands this long at the start of the level.
constexpr float kTutorialPause = 40;
}  // namespace

void Enemy::Describe(engine::Fields<Enemy>& f) {
    f.Add("Data", &Enemy::Data)
        .Add("Target", &Enemy::Target)
        .Add("Audio", &Enemy::Audio)
        .Add("_roomDetector", &Enemy::_roomDetector)
        .Add("_pathPoints", &Enemy::_pathPoints)
        .Add("_pathPointsFirstLevel", &Enemy::_pathPointsFirstLevel)
        .Add("ScanerTransform", &Enemy::ScanerTransform)
        .Add("HeadTransform", &Enemy::HeadTransform);
}

// The facade exists from the start, with no animator, so AnimatorController() can return a
// reference even before Awake or when Awake gives up early.
Enemy::Enemy() : _animatorController(std::make_unique<MonsterAnimationController>(nullptr)) {
    _retired.reserve(4);
}

// Defined here because the owned types are only forward-declared in the header, and unique_ptr
// needs them complete to delete them.
Enemy::~Enemy() = default;

void Enemy::Awake() {
    _navMeshAgent = GetComponent<engine::NavMeshAgent>();
    _body = GetComponent<engine::Rigidbody>();
    _animatorController = std::make_unique<MonsterAnimationController>(GetComponent<engine::Animator>());
    // Returning here leaves `_navigation` and `_sensors` null and `_ready` false, so callers must
    // check IsActiveMonster() before using Navigation().
    if (ReportBadContent()) {
        return;
    }
    if (!(_navMeshAgent->stoppingDistance > 0)) {
        engine::log::Warn(
            "Monster '{}': its agent's stopping distance is 0, so it arrives only at the very end of a path",
            name());
    }
    // The level being started, not the stored current one: the level controller writes that
    // only on its first frame, after the monsters are made.
    if (PlayerData::GetLevelToStart() == 0) {
        // Must precede the construction of EnemyNavigation below, which is given `_pathPoints`.
        _pathPoints = _pathPointsFirstLevel;
    }
    // A blocked door holds the monster: its paths keep out of the doorway.
    _navMeshAgent->excludeFlags |= TagsAndLayers::BlockedDoorNavFlag;
    _navigation = std::make_unique<EnemyNavigation>(_pathPoints, *_navMeshAgent, *Data);
    // Built after the navigation, which it takes by reference.
    _sensors = std::make_unique<EnemySensors>(&transform(), ScanerTransform.get(), Target.get(), *Data,
                                              *_navigation);
    _ready = true;
    MakeInitialState();
}

// The checks run from cheapest to most dependent and stop at the first problem: the mesh test
// needs the agent's filter, so it is reached only when the agent exists.
bool Enemy::ReportBadContent() {
    const char* problem = nullptr;
    std::string detail;
    if (!Data) {
        problem = "no EnemyData";
    } else if (!Data->problem().empty()) {
        // `detail` is declared outside the branch because `problem` points into its buffer until
        // the log call.
        detail = "EnemyData " + Data->problem();
        problem = detail.c_str();
    } else if (!_navMeshAgent) {
        problem = "no NavMeshAgent on its object";
    } else {
        engine::Vector3 onMesh;
        if (!world().Get<engine::NavMeshSystem>().Place(transform().position(), _navMeshAgent->filter(),
                                                        onMesh)) {
            problem = "no navigation mesh under it";
        }
    }
    if (!problem) {
        return false;
    }
    engine::log::Warn("Monster '{}' stays inert: {}", name(), problem);
    return true;
}

void Enemy::MakeInitialState() {
    if (PlayerData::IsTutorialCompleted()) {
        SetState(std::make_unique<PatrolEnemyState>(*this));
    } else {
        SetState(std::make_unique<IdleEnemyState>(*this, kTutorialPause));
    }
    // Read back from `_currentState` rather than from the state just made, since a state that
    // redirects during construction is not the one that ends up current.
    _initialState = _currentState.get();
}

void Enemy::Start() {
    if (!_ready) {
        return;
    }
    if (!_currentState) {
        MakeInitialState();
    }
    // Only while the tutorial pause still stands: a noise heard since creation already moved it.
    if (!PlayerData::IsTutorialCompleted() && _currentState.get() == _initialState && _navMeshAgent) {
        _navMeshAgent->speed = 0;
    }
}

void Enemy::Update() {
    if (!_ready || !_currentState) {
        return;
    }
    // Refreshed before the scan and the state update, so both work with this frame's distance.
    // EnemyController also reads this distance to find the closest monster.
    _navigation->UpdatePositionToPlayer();
    const bool inSight = ScanForTarget();
    // Without a Target the monster's own position stands in for the player's. The call comes
    // before the state update, which may replace the state.
    _debrief.Frame(engine::Time::time(), transform().position(),
                   Target ? Target->position() : transform().position(), inSight);
    _currentState->Update(inSight);
}

void Enemy::LateUpdate() {
    if (_currentState) {
        _currentState->LateUpdate();
    }
    DropRetired();
}

void Enemy::DropRetired() {
    // Freed here, after every frame update, timer and event of the frame has returned.
    if (!_retired.empty()) {
        _retired.clear();
    }
}

bool Enemy::OnMessage(std::string_view name) {
    if (name == "OnEnemyAttack") {
        OnEnemyAttack();
        return true;
    }
    return false;
}

Room* Enemy::CurrentRoom() const {
    return _roomDetector ? _roomDetector->CurrentRoom() : nullptr;
}

bool Enemy::ScanForTarget() {
    if (!PlayerAlive || !_sensors) {
        return false;
    }
    return _sensors->ScanForTarget();
}

bool Enemy::IsHearing(const engine::Vector3& position, float noizePower, bool isGlobal) {
    // A global noise skips the hearing test altogether, so it is heard at any distance. The noise
    // kind is read from the controller because it is not among the arguments; it is Other unless
    // RaiseNoise is running.
    const bool heard = isGlobal || (_sensors && _sensors->IsHearing(position, noizePower));
    if (heard) {
        const EnemyController* enemies = EnemyController::Instance.get();
        _debrief.Heard(enemies ? enemies->noiseKind() : NoiseKind::Other, position, engine::Time::time());
    }
    return heard;
}

// Often reached from inside the current state's own methods, so the outgoing state is retired and
// parked, not deleted under its caller. If state A switches to B while A is being constructed, B
// is installed first; A then arrives here marked as redirected and goes straight to `_retired`,
// leaving B current. Null is ignored and keeps the present state.
void Enemy::SetState(std::unique_ptr<EnemyState> enemyState) {
    if (!enemyState) {
        return;
    }
    if (enemyState->redirected()) {
        // Its redirect target is already current; this one never becomes so.
        enemyState->Retire();
        _retired.push_back(std::move(enemyState));
        return;
    }
    if (_currentState) {
        _currentState->Retire();
        _retired.push_back(std::move(_currentState));
    }
    _currentState = std::move(enemyState);
}

// Sets agent speed and animation together. With the default data, Run gives 3.5 m/s at playback
// 0.9; a following Stop sets the speed to 0 but leaves playback at 0.9.
void Enemy::SetMoveType(MonsterMoveType moveType) {
    if (_isLamp || !Data) {
        return;
    }
    float speed = 0;
    switch (moveType) {
        case MonsterMoveType::Walk:
            speed = Data->WalkSpeed;
            break;
        case MonsterMoveType::FastWalk:
            speed = Data->FastWalkSpeed;
            break;
        case MonsterMoveType::Run:
            speed = Data->RunSpeed;
            break;
        case MonsterMoveType::Stop:
            speed = 0;
            break;
        case MonsterMoveType::Limp:
            // From here on every call returns at the top, a repeated Limp included, until the
            // OnSlowDown timer clears the flag.
            _isLamp = true;
            speed = Data->LimpSpeed;
            break;
    }
    if (_navMeshAgent) {
        _navMeshAgent->speed = speed;
    }
    MonsterAnimationController& anim = *_animatorController;
    anim.Run(moveType == MonsterMoveType::Run);
    anim.MovementSpeed(speed);
    switch (moveType) {
        case MonsterMoveType::Walk:
            anim.AnimationSpeed(1.02f);
            break;
        case MonsterMoveType::FastWalk:
            anim.AnimationSpeed(1.2f);
            break;
        case MonsterMoveType::Run:
            anim.AnimationSpeed(0.9f);
            break;
        default:
            break;  // Stop and Limp keep the last playback speed
    }
}

void Enemy::OnPlayerHide() {
    if (_currentState) {
        _currentState->OnPlayerHide();
    }
}

void Enemy::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) {
    if (_currentState) {
        _currentState->OnSomeNoize(position, noizePower, global, showLable);
    }
}

void Enemy::Warp(const engine::Transform& atTransform) {
    if (_navMeshAgent) {
        _navMeshAgent->Warp(atTransform.position());
    }
    const engine::Vector3 forward = atTransform.forward();
    // The squared length is tested, so a forward shorter than about 1e-6 counts as having no
    // direction and the old facing is kept.
    if (glm::dot(forward, forward) > 1e-12f) {
        transform().SetForward(forward);
    }
}

void Enemy::OnSlowDown(float duration) {
    // Drops the pending timer first, otherwise the earlier one would end the new limp too soon: a
    // 5 s limp restarted after 3 s ends at 8 s, not at 5 s.
    _disposable.Clear();
    SetMoveType(MonsterMoveType::Limp);
    _disposable.Add(world().Get<engine::Timers>().After(
        duration,
        [this] {
            // Cleared before SetMoveType, which would otherwise return at once. The state is asked
            // for its move type now because requests made during the limp were discarded.
            _isLamp = false;
            if (_currentState) {
                SetMoveType(_currentState->GetMoveType());
            }
        },
        engine::TimerClock::Game, this));
}

void Enemy::ClearVelocity() {
    if (_body) {
        _body->SetVelocity(engine::Vector3(0));
    }
}

void Enemy::OnEnemyAttack() {
    OnEnemyAttackEvent.Raise();
}

// Blocks sight only: ScanForTarget returns false from now on, while IsHearing does not look at
// this flag. Needs no state or sensors, so it works on an inert monster too.
void Enemy::OnPlayerDeath() {
    PlayerAlive = false;
    _debrief.Freeze();
}
