/*
 * Pursues the target by building a new path to it on each chase step and passing the remaining
 * length to the animator, while LateUpdate bends the head over the finished pose. On the first
 * level a lost chase distance ends the run in a room inspection; elsewhere only reaching or hiding
 * ends it. Each exit clears the voice timers, whose callbacks hold this object, and hands the next
 * state to Enemy::SetState, which keeps this one alive until the frame ends.
 */
#include "game/enemies/ChaseEnemyState.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/hud/SoundManager.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"

namespace Assets::Scripts::Enemies {

namespace {
constexpr double kLaughAfter = 2;      // seconds
constexpr double kChainsawAfter = 6;   // seconds
constexpr double kChainsawEvery = 17;  // seconds
constexpr float kMinDistanceParameter = 0.3f;
// Below this the head-turn vectors carry no direction (eye at the head's origin, target on
// the eye): turning by them would spread NaN into the vision cone.
constexpr float kMinTurnLengthSquared = 1e-8f;
}  // namespace

ChaseEnemyState::ChaseEnemyState(Enemy& enemy) : EnemyState(enemy) {
    SetMovement(MonsterMoveType::Run);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayChaseSound();
        sound->PlayBreathSound(true);
    }
    _firstLevel = PlayerData::GetCurrentLevel() <= 0;
    _disposable.Clear();
    After(
        kLaughAfter,
        [this] {
            if (EnemyAudio* audio = Monster().Audio.get()) {
                audio->PlayLaught(true);
            }
        },
        &_disposable);
    auto chainsaw = [this] {
        if (EnemyAudio* audio = Monster().Audio.get()) {
            audio->PlayChainsaw(true);
        }
    };
    After(kChainsawAfter, chainsaw, &_disposable);
    // The 17 s period is counted from the start of the chase, not from the chainsaw at 6 s,
    // because both timers are started here.
    Every(kChainsawEvery, chainsaw, &_disposable);
}

float ChaseEnemyState::DistanceParameter(float remaining) {
    // A path of 6.25 m gives (6.25 - 3) / 6.5 = 0.5. Anything up to 4.95 m comes out as 0.3, and
    // 9.5 m or more as 1.
    const float mapped =
        engine::math::Clamp01(engine::math::InverseLerp(_minDistance, _maxDistance, remaining));
    return engine::math::Clamp(mapped, kMinDistanceParameter, 1);
}

void ChaseEnemyState::Update(bool /*inSight*/) {
    if (!_firstLevel || Monster().Navigation().IsChaseDistance()) {
        ChaseStep();
    } else {
        InspectPlayerRoom();
    }
}

void ChaseEnemyState::ChaseStep() {
    Enemy& monster = Monster();
    EnemyNavigation& navigation = monster.Navigation();
    if (const engine::Transform* target = monster.Target.get()) {
        // Planned before the distance and reach checks below, so they follow this frame's request.
        // Without a target the earlier path stays in use.
        navigation.CreatePath(target->position());
    }
    monster.AnimatorController().Distance(DistanceParameter(navigation.GetRemainingDistance()));
    if (navigation.IsReachAttackDistance()) {
        // The attack state is constructed before Leave runs and may already have redirected the
        // monster. This object is then retired but not yet freed, so Leave can still use its
        // members.
        Leave(std::make_unique<AttackEnemyState>(monster));
    }
}

void ChaseEnemyState::Leave(std::unique_ptr<EnemyState> next) {
    _disposable.Clear();
    Monster().SetState(std::move(next));
}

void ChaseEnemyState::InspectPlayerRoom() {
    _disposable.Clear();
    const Character* player = Character::Instance.get();
    Enemy& monster = Monster();
    monster.SetState(
        std::make_unique<InspectRoomEnemyState>(monster, player ? player->CurrentRoom() : nullptr));
}

void ChaseEnemyState::OnPlayerHide() {
    Enemy& monster = Monster();
    Character* player = Character::Instance.get();
    if (monster.ScanForTarget()) {
        const SavePlaceType type = player ? player->SavePlaceType() : SavePlaceType::NotSavePlace;
        // A missing player counts as NotSavePlace, so the dereference below is reached only with a
        // player.
        if (type == SavePlaceType::Bed || type == SavePlaceType::Cupboard) {
            Leave(std::make_unique<FindCoverState>(monster, player->SavePlace()));
        }
        // Seen slipping into a shadow: the chase goes on.
        return;
    }
    InspectPlayerRoom();
}

void ChaseEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                  bool /*showLable*/) {}

void ChaseEnemyState::LateUpdate() {
    Enemy& monster = Monster();
    engine::Transform* head = monster.HeadTransform.get();
    const engine::Transform* eye = monster.ScanerTransform.get();
    const engine::Transform* target = monster.Target.get();
    if (!head || !eye || !target) {
        return;
    }
    // All vectors are in the head's local space. The eye must be a direct child of the head, or
    // its localPosition would belong to another space.
    const engine::Vector3 p = head->InverseTransformPoint(target->position());
    const engine::Vector3 from = eye->localPosition();
    const engine::Vector3 to = p - from;
    if (glm::dot(from, from) < kMinTurnLengthSquared || glm::dot(to, to) < kMinTurnLengthSquared) {
        return;
    }
    // The offset from head origin to eye serves as the gaze direction. Multiplying on the right
    // applies the turn in the head's own axes, where both vectors were measured.
    head->SetLocalRotation(head->localRotation() * engine::math::FromToRotation(from, to));
}

}  // namespace Assets::Scripts::Enemies
