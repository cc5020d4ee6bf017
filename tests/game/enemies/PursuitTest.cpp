// Chase, attack and rage beyond their transitions: the animator's distance, the voice timers,
// the head turn, the attack trigger, the reach of the blow, the camera, and the chase music
// with several monsters.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serial/Instantiate.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "game/interaction/Bed.h"
#include "game/interaction/Cupboard.h"
#include "tests/game/enemies/HuntWorld.h"

using namespace Assets::Scripts::Enemies;
using engine::Vector3;
using hunt::HidingSpot;
using hunt::HuntWorld;

namespace {

const Vector3 kPlayerSpot{3, 0, -1};  // room B, in the open
const Vector3 kWestSide{-5, 0, -2};   // room A

/// A monster standing `gap` metres east of the player in room B, facing the player, with its
/// own frames held off so the test drives its state.
Enemy* MonsterBeside(HuntWorld& w, float gap, const std::function<void(EnemyData&)>& tune = {}) {
    w.PlacePlayer(kPlayerSpot);
    Enemy* m = w.AddMonster(kPlayerSpot + Vector3(gap, 0, 0), {-1, 0, 0}, tune);
    m->SetEnabled(false);
    w.Step(2);
    w.PlacePlayer(kPlayerSpot);
    w.Step();
    m->Navigation().UpdatePositionToPlayer();
    return m;
}

/// Attack entered at the end of a chase: the path to the player is what it stands on.
void EnterAttack(Enemy* m) {
    m->Navigation().CreatePath(Character::Instance->transform().position());
    m->SetState(std::make_unique<AttackEnemyState>(*m));
}

TEST(PursuitTest, ChaseDistanceParameterMapsTheRemainingPathAndNeverDropsBelowPointThree) {
    const struct {
        float remaining, expected;
    } cases[] = {{0, 0.3f}, {3, 0.3f}, {4.95f, 0.3f}, {5.6f, 0.4f}, {6.25f, 0.5f}, {9.5f, 1}, {30, 1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ChaseEnemyState::DistanceParameter(c.remaining), c.expected, 1e-5f) << c.remaining;
    }
    // And the animator gets it while chasing: a player 1.5 m away gives the floor value.
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 1.5f);
    m->SetState(std::make_unique<ChaseEnemyState>(*m));
    m->CurrentState()->Update(true);
    EXPECT_FLOAT_EQ(m->AnimatorController().Distance(), 0.3f);
}

TEST(PursuitTest, ChasePlanIsTheMeasuredPathOnlyFromTheSpotItWasMeasuredFrom) {
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 2.5f);
    EnemyNavigation& nav = m->Navigation();
    const Vector3 player = Character::Instance->transform().position();
    const float measured = nav.GetDistanceToPosition(player);
    ASSERT_GT(measured, 2.f);
    ASSERT_TRUE(nav.CreatePath(player));
    EXPECT_NEAR(nav.GetRemainingDistance(), measured, 0.01f);

    // Measured, then moved before planning: the plan starts where the monster now stands.
    nav.GetDistanceToPosition(player);
    m->navMeshAgent()->Warp({4.5f, 0, 2});
    ASSERT_TRUE(nav.CreatePath(player));
    const auto& corners = m->navMeshAgent()->path().corners;
    ASSERT_GE(corners.size(), 2u);
    EXPECT_LT(glm::distance(corners.front(), m->transform().position()), 0.2f);
    EXPECT_LT(glm::distance(corners.back(), Vector3(player.x, corners.back().y, player.z)), 0.2f);
    EXPECT_NEAR(nav.GetRemainingDistance(), nav.GetDistanceToPosition(player), 0.01f);
}

TEST(PursuitTest, VoiceTimersStartAfreshOnEveryChaseButTheMusicDoesNot) {
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 2.5f);
    engine::AudioSource* voice = m->Audio->_laught.get();
    engine::AudioSource* chase = w.sound->_chaseAudioSource.get();
    m->SetState(std::make_unique<ChaseEnemyState>(*m));
    EXPECT_TRUE(w.sound->isAggro());
    w.Run(1.5f);
    const float musicAt = chase->time();
    // Back to a chase (as after a rage) 1.5 s into the first.
    m->SetState(std::make_unique<RageState>(*m));
    m->SetState(std::make_unique<ChaseEnemyState>(*m));
    w.Step();
    EXPECT_GT(chase->time(), musicAt) << "the chase music restarted";
    w.Run(1.0f);  // 2.5 s after the first entry: its laugh must not come
    EXPECT_FALSE(voice->isPlaying());
    w.Run(1.2f);  // 2.2 s after the second
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_EQ(voice->clip(), w.laughClip);
    w.Run(4.0f);  // 6.2 s
    EXPECT_EQ(voice->clip(), w.chainsawClip);
    EXPECT_GT(voice->time(), 0.1f);
    w.Run(11.0f);  // 17.2 s: the chainsaw starts again from its beginning
    EXPECT_LT(voice->time(), 1.0f);
}

TEST(PursuitTest, HeadTurnsTheEyeTowardThePlayerAndSkipsDegenerateVectors) {
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 2.5f);
    m->SetState(std::make_unique<ChaseEnemyState>(*m));
    engine::Transform* head = m->HeadTransform.get();
    engine::Transform* eye = m->ScanerTransform.get();
    // The head turns so that its offset to the eye points along the eye's old line to the player.
    const Vector3 line = glm::normalize(Character::Instance->transform().position() - eye->position());
    m->CurrentState()->LateUpdate();
    const Vector3 toEye = glm::normalize(eye->position() - head->position());
    EXPECT_GT(glm::dot(toEye, line), 0.9999f);

    // The eye at the head's origin: no direction to turn by, and no NaN in the head.
    eye->SetLocalPosition(Vector3(0));
    const engine::Quaternion before = head->localRotation();
    m->CurrentState()->LateUpdate();
    const engine::Quaternion after = head->localRotation();
    EXPECT_FALSE(std::isnan(after.w) || std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z));
    EXPECT_EQ(after, before);
}

TEST(PursuitTest, AttackTriggerFollowsTheHidingPlaceWhenTheSwingStarts) {
    const struct {
        SavePlaceType hideDuringWindUp;
        const char* animatorState;
    } cases[] = {
        {SavePlaceType::NotSavePlace, "Attack"},
        {SavePlaceType::Bed, "AttackBed"},
        {SavePlaceType::Cupboard, "Attack"},
        {SavePlaceType::Shadow, "Attack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hideDuringWindUp));
        HuntWorld w;
        Enemy* m = MonsterBeside(w, 0.8f);
        EnterAttack(m);
        ASSERT_TRUE(HuntWorld::InState<AttackEnemyState>(m));
        w.Run(0.3f);
        if (c.hideDuringWindUp != SavePlaceType::NotSavePlace) {
            w.MakeHidingSpot(c.hideDuringWindUp, kPlayerSpot, kPlayerSpot + Vector3(0.8f, 0, 0))->Interact();
        }
        w.Run(0.3f);  // the 0.5 s timer has fired and the animator taken its trigger
        EXPECT_EQ(HuntWorld::AnimatorOf(m)->currentStateName(), c.animatorState);
    }
}

TEST(PursuitTest, AttackOpensTheCupboardOrBedThePlayerHidesIn) {
    for (const char* furniture : {"Prefabs/Cupboard", "Prefabs/Bed"}) {
        SCOPED_TRACE(furniture);
        HuntWorld w;
        Enemy* m = MonsterBeside(w, 1.5f);
        engine::GameObject* go =
            engine::Instantiate(w.world->Get<engine::Assets>().LoadTemplate(furniture),
                                kPlayerSpot + Vector3(0, 0, 2.5f), engine::math::Identity());
        ASSERT_NE(go, nullptr);
        w.Step(2);
        auto* place = go->GetComponent<SavePlace>();
        place->Interact();
        ASSERT_EQ(w.character->SavePlace(), place);
        m->Navigation().CreatePath(m->transform().position());
        m->SetState(std::make_unique<AttackEnemyState>(*m, place));
        ASSERT_TRUE(HuntWorld::InState<AttackEnemyState>(m));
        w.Run(0.3f);
        if (auto* cupboard = go->GetComponent<Cupboard>()) {
            EXPECT_NEAR(engine::math::DeltaAngle(0, cupboard->_leftDoor->localEulerAngles().y), -120, 1);
            EXPECT_NEAR(engine::math::DeltaAngle(0, cupboard->_rightDoor->localEulerAngles().y), 120, 1);
        } else {
            EXPECT_TRUE(go->GetComponent<engine::Animation>()->isPlaying()) << "the bed's search clip";
        }
    }
}

TEST(PursuitTest, TheAnimationsBlowWoundsThenKillsAndTheRageThenRests) {
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 0.8f, [](EnemyData& d) { d.IdleDuration = 1; });
    m->SetEnabled(true);
    const int health = w.character->healthPoint();
    ASSERT_EQ(health, 2);
    EnterAttack(m);
    // The swing starts at 0.5 s and its clip lands the blow 0.6 s in.
    ASSERT_TRUE(w.RunUntil([&] { return HuntWorld::InState<RageState>(m); }, 2));
    EXPECT_EQ(w.character->healthPoint(), 1);
    EXPECT_TRUE(m->PlayerAlive);
    // Rage, chase (the player is right there), attack, the second blow.
    ASSERT_TRUE(w.RunUntil([&] { return w.character->healthPoint() == 0; }, 6));
    EXPECT_FALSE(m->PlayerAlive);
    EXPECT_TRUE(HuntWorld::InState<RageState>(m));
    ASSERT_TRUE(w.RunUntil([&] { return !HuntWorld::InState<RageState>(m); }, 3));
    EXPECT_TRUE(HuntWorld::InState<IdleEnemyState>(m)) << "a rage after a killing blow rests";
}

TEST(PursuitTest, BlowLandsOnlyOnAPlayerStillInTheSearchedPlaceOrWithinReach) {
    const struct {
        const char* what;
        bool leaves;
        int healthAfter;
    } cases[] = {
        {"still inside: one blow kills a hidden player", false, 0},
        {"out and across the house before the blow: missed", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HuntWorld w;
        Enemy* m = MonsterBeside(w, 1.5f);
        HidingSpot* spot =
            w.MakeHidingSpot(SavePlaceType::Cupboard, kPlayerSpot, kPlayerSpot + Vector3(1.5f, 0, 0));
        spot->Interact();
        m->Navigation().CreatePath(m->transform().position());  // standing at the search point
        m->SetState(std::make_unique<AttackEnemyState>(*m, spot));
        ASSERT_TRUE(HuntWorld::InState<AttackEnemyState>(m));
        if (c.leaves) {
            spot->CancelInteract();
            w.PlacePlayer(kWestSide);
            w.Step(2);
            m->Navigation().UpdatePositionToPlayer();
        }
        m->OnEnemyAttack();
        EXPECT_TRUE(HuntWorld::InState<RageState>(m));
        EXPECT_EQ(w.character->healthPoint(), c.healthAfter);
    }
}

TEST(PursuitTest, BlowWidensTheViewTheAttackNarrowedEvenIfTheMainCameraChanged) {
    HuntWorld w;
    Enemy* m = MonsterBeside(w, 0.8f);
    engine::Camera* playerView = w.character->camera();
    EnterAttack(m);
    w.Run(0.8f);
    EXPECT_NEAR(playerView->fieldOfView, 40, 0.01f);
    // A hint camera takes over as the main camera before the blow.
    engine::GameObject* hint = w.world->CreateGameObject("Hint camera");
    hint->SetTag(TagsAndLayers::CameraMainTag);
    auto* hintView = hint->AddComponent<engine::Camera>();
    hintView->fieldOfView = 50;
    playerView->SetEnabled(false);
    ASSERT_EQ(engine::Camera::main(), hintView);
    m->OnEnemyAttack();
    w.Run(3.2f);
    EXPECT_NEAR(playerView->fieldOfView, 60, 0.01f);
    EXPECT_EQ(hintView->fieldOfView, 50.f);
}

TEST(PursuitTest, PatrolKeepsTheChaseMusicWhileAnotherMonsterStillHunts) {
    HuntWorld w;
    w.PlacePlayer(kWestSide);
    Enemy* hunter = w.AddMonster({5, 0, -2}, {1, 0, 0});
    Enemy* other = w.AddMonster({5, 0, 2}, {1, 0, 0});
    hunter->SetEnabled(false);
    other->SetEnabled(false);
    w.Step();
    hunter->SetState(std::make_unique<ChaseEnemyState>(*hunter));
    ASSERT_TRUE(w.sound->isAggro());
    other->SetState(std::make_unique<PatrolEnemyState>(*other));
    EXPECT_TRUE(w.sound->isAggro()) << "a patrolling monster stopped another's chase music";
    EXPECT_TRUE(w.sound->_breathAudioSource->isPlaying());
    hunter->SetState(std::make_unique<PatrolEnemyState>(*hunter));
    EXPECT_FALSE(w.sound->isAggro());
    EXPECT_FALSE(w.sound->_breathAudioSource->isPlaying());
}

}  // namespace
