#include "game/enemies/AttackEnemyState.h"

#include <algorithm>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyConsts.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "game/interaction/Bed.h"
#include "game/interaction/Cupboard.h"
#include "game/interaction/SavePlace.h"
#include "game/player/Character.h"

namespace Assets::Scripts::Enemies {

namespace {
constexpr float kNarrowFieldOfView = 40;  // degrees
constexpr float kNarrowDelay = 0.4f;      // seconds
constexpr float kNarrowDuration = 0.3f;   // seconds
constexpr float kWideFieldOfView = 60;    // degrees
constexpr float kWidenDelay = 0.5f;       // seconds
constexpr float kWidenDuration = 2.5f;    // seconds
constexpr double kSwingAfter = 0.5;       // seconds from entry to the attack animation
constexpr int kTurnMilliseconds = 700;
// The player is locked while the monster swings, but a body settling or a path measured to
// the nearest walkable point can drift a little past AttackDistance: the blow forgives that
// much, never more.
constexpr float kBlowSlack = 0.5f;  // metres
}  // namespace

AttackEnemyState::AttackEnemyState(Enemy& enemy) : EnemyState(enemy) {
    if (!Monster().Navigation().IsReachAttackDistance()) {
        RedirectTo(std::make_unique<PatrolEnemyState>(enemy));
        return;
    }
    Enter();
}

AttackEnemyState::AttackEnemyState(Enemy& enemy, SavePlace* coverPlace)
    : EnemyState(enemy), _coverPlace(coverPlace) {
    // Standing at the search point is not enough: the player may have slipped out unseen.
    if (!Monster().Navigation().IsReachAttackDistance() || !PlayerWithinReach(0)) {
        RedirectTo(std::make_unique<PatrolEnemyState>(enemy));
        return;
    }
    Enter();
}

AttackEnemyState::~AttackEnemyState() {
    Unhook();
}

void AttackEnemyState::Enter() {
    Enemy& monster = Monster();
    SetMovement(MonsterMoveType::Stop);
    _camera = engine::Camera::Main(monster.world());
    if (engine::Camera* camera = _camera.get()) {
        _narrowView = engine::Tweens::DOFieldOfView(camera, kNarrowFieldOfView, kNarrowDuration);
        _narrowView.SetDelay(kNarrowDelay);
    }
    if (EnemyAudio* audio = monster.Audio.get()) {
        audio->PlayHit(true);
    }
    _hook = monster.OnEnemyAttackEvent.Add([this] { Attack(); });
    _hooked = true;
    // The trigger is chosen when the swing starts: the player may have hidden since entry.
    After(kSwingAfter, [this] { Monster().AnimatorController().Attack(GetAttackType()); });
    TurnPlayerToMonster();
    OpenHidingPlace();
}

bool AttackEnemyState::PlayerWithinReach(float slack) const {
    const Character* player = Character::Instance.get();
    if (!player) {
        return false;
    }
    if (_coverPlace && player->SavePlace() == _coverPlace.get()) {
        return true;
    }
    const Enemy& monster = Monster();
    const engine::Vector3 at = monster.transform().position();
    // Hidden in a bed or cupboard (slipped in while it raged), the player is as near as the
    // place's search point: from there the blow reaches in, or it would swing at the doors forever.
    if (const SavePlace* place = player->SavePlace()) {
        const engine::Vector3 search = place->PositionForEnemy();
        if (glm::length(engine::Vector3(search.x - at.x, 0, search.z - at.z)) <
            monster.Data->AttackDistance + slack) {
            return true;
        }
    }
    const engine::Vector3 to = player->transform().position();
    const float straight = glm::length(engine::Vector3(to.x - at.x, 0, to.z - at.z));
    // The walking distance reads 0 when no path exists; the straight one keeps that from
    // counting as "right here".
    const float distance = std::max(monster.Navigation().GetDistanceToPlayer(), straight);
    return distance < monster.Data->AttackDistance + slack;
}

void AttackEnemyState::TurnPlayerToMonster() {
    Character* player = Character::Instance.get();
    if (!player) {
        return;
    }
    const engine::Vector3 direction =
        Monster().transform().position() + engine::Vector3(0, 1, 0) - player->transform().position();
    player->LockMovement(kTurnMilliseconds);
    player->RotateTo(
        direction, static_cast<float>(kTurnMilliseconds),
        [] {
            if (Character* c = Character::Instance.get()) {
                c->Lock(kTurnMilliseconds);
            }
        },
        engine::Ease::OutElastic);
}

void AttackEnemyState::OpenHidingPlace() {
    const Character* player = Character::Instance.get();
    ::SavePlace* place = player ? player->SavePlace() : nullptr;
    if (!place) {
        return;
    }
    // A place whose type names furniture it lacks opens nothing; the attack goes on.
    if (player->SavePlaceType() == SavePlaceType::Cupboard) {
        if (Cupboard* cupboard = place->GetComponent<Cupboard>()) {
            cupboard->Open();
        }
    } else if (player->SavePlaceType() == SavePlaceType::Bed) {
        if (Bed* bed = place->GetComponent<Bed>()) {
            bed->Open();
        }
    }
}

const char* AttackEnemyState::GetAttackType() {
    const Character* player = Character::Instance.get();
    const SavePlaceType type = player ? player->SavePlaceType() : SavePlaceType::NotSavePlace;
    return type == SavePlaceType::Bed ? EnemyConsts::AttackBed : EnemyConsts::Attack;
}

void AttackEnemyState::Unhook() {
    if (_hooked) {
        _hooked = false;
        Monster().OnEnemyAttackEvent.Remove(_hook);
    }
}

void AttackEnemyState::Attack() {
    Unhook();
    Enemy& monster = Monster();
    // Replaced already (it lingers to the end of the frame): the blow belongs to the current state.
    if (monster.CurrentState() != this) {
        return;
    }
    // Decided before the rage replaces this state; from there on only locals are used.
    const bool hits = PlayerWithinReach(kBlowSlack);
    const engine::Ref<engine::Camera> camera = _camera;
    engine::Tween narrowView = _narrowView;
    monster.SetState(std::make_unique<RageState>(monster));
    if (hits) {
        if (Character* player = Character::Instance.get()) {
            player->ApplyDamage(1);
        }
    }
    narrowView.Kill();
    if (engine::Camera* view = camera.get()) {
        engine::Tweens::DOFieldOfView(view, kWideFieldOfView, kWidenDuration)
            .SetEase(engine::Ease::OutExpo)
            .SetDelay(kWidenDelay);
    }
}

void AttackEnemyState::Update(bool /*inSight*/) {
    if (const engine::Transform* target = Monster().Target.get()) {
        Monster().Navigation().LookAt(*target);
    }
}

void AttackEnemyState::OnPlayerHide() {}

void AttackEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                   bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
