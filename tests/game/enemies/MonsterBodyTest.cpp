/*
 * Checks the monster's body apart from its decisions: the loaded template, the animator wrapper
 * and the voice. Most of the tests clone the template into a fresh MonsterWorld and read the
 * components directly, while two set up a faulty object and look for the warning it logs. Log
 * sinks are created before the object under test because the warnings come while it is loaded or
 * activated.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyConsts.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/enemies/ProbeState.h"
#include "support/MonsterWorld.h"

using Assets::Scripts::Enemies::MonsterAnimationController;

namespace {

// Loads the template and places a clone at the origin. A gtest ASSERT cannot be used in a function
// that returns a value, so failure is passed on as null and the callers assert on it.
Enemy* MonsterFromTemplate(MonsterWorld& w) {
    auto monster = engine::Resources::Load(*w.world, "Prefabs/Monster");
    EXPECT_NE(monster, nullptr);
    engine::GameObject* go = engine::Instantiate(monster, {0, 0, 0}, engine::math::Identity());
    return go ? go->GetComponent<Enemy>() : nullptr;
}

}  // namespace

// Guards the settings that the code relies on but that live in the template asset, where an edit
// could drop them unnoticed.
TEST(MonsterTemplate, CarriesWhatTheMonsterNeeds) {
    MonsterWorld w;
    engine::log::CaptureSink log;
    Enemy* monster = MonsterFromTemplate(w);
    ASSERT_NE(monster, nullptr);
    EXPECT_TRUE(monster->IsActiveMonster());
    EXPECT_TRUE(monster->gameObject().CompareTag("Enemy"));
    EXPECT_GT(monster->navMeshAgent()->stoppingDistance, 0);
    EXPECT_TRUE(monster->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(monster->GetComponent<engine::CapsuleCollider>()->isTrigger());
    ASSERT_TRUE(monster->HeadTransform && monster->ScanerTransform);
    // The eye must be a child of the head, or turning the head would not turn the view.
    EXPECT_EQ(monster->ScanerTransform->parent(), monster->HeadTransform.get());
    EXPECT_NE(monster->ScanerTransform->localPosition(),
              engine::Vector3(0));  // the head turn needs an offset
    ASSERT_TRUE(monster->Audio);
    for (auto* s : {monster->Audio->_breath.get(), monster->Audio->_growl.get(),
                    monster->Audio->_laught.get(), monster->Audio->_hit.get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->loop());
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

// The attack clips call OnEnemyAttack when the blow lands; the bed attack too.
TEST(MonsterTemplate, AttackAnimationRaisesTheBlow) {
    for (const char* trigger : {EnemyConsts::Attack, EnemyConsts::AttackBed}) {
        SCOPED_TRACE(trigger);
        // A new world for each trigger keeps the first attack's animation and blow count out of
        // the second.
        MonsterWorld w;
        Enemy* monster = MonsterFromTemplate(w);
        ASSERT_NE(monster, nullptr);
        Probe(*monster, MonsterMoveType::Stop);
        int blows = 0;
        // Subscribed before the attack starts, so an early blow is counted too. Exactly one is
        // expected, which also catches a clip that raises the event twice.
        monster->OnEnemyAttackEvent.Add([&] { ++blows; });
        monster->AnimatorController().Attack(trigger);
        w.Step(120);
        EXPECT_EQ(blows, 1);
    }
}

TEST(MonsterTemplate, StoppingDistanceZeroIsWarnedAtLoad) {
    MonsterWorld w;
    engine::log::CaptureSink log;
    // The callback spoils the agent's setting while the monster is being made, so the check at
    // load sees 0. The count of 1 also rules out a repeated warning.
    w.MakeMonster({0, 0, 0}, 0,
                  [](Enemy& m) { m.GetComponent<engine::NavMeshAgent>()->stoppingDistance = 0; });
    EXPECT_EQ(log.Count("Monster 'Monster': its agent's stopping distance is 0"), 1);
}

TEST(MonsterAnimation, WritesOnlyChangesExceptPlaybackSpeed) {
    MonsterWorld w;
    Enemy* monster = MonsterFromTemplate(w);
    ASSERT_NE(monster, nullptr);
    auto* animator = monster->GetComponent<engine::Animator>();
    MonsterAnimationController anim(animator);
    // Writes are counted from here, because loading the template may already have made some.
    const int start = animator->parameterWrites();
    anim.Run(false);  // the stored values start at false and 0
    anim.MovementSpeed(0);
    anim.Distance(0);
    EXPECT_EQ(animator->parameterWrites(), start);
    anim.Run(true);
    anim.Run(true);
    anim.MovementSpeed(2);
    anim.MovementSpeed(2);
    anim.Distance(0.3f);
    anim.Angle(15);
    // Run and MovementSpeed are each called twice with the same value and count once each;
    // Distance and Angle add one each, which makes 4.
    EXPECT_EQ(animator->parameterWrites(), start + 4);
    EXPECT_TRUE(animator->GetBool(EnemyConsts::Run));
    EXPECT_FLOAT_EQ(animator->GetFloat(EnemyConsts::Speed), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat(EnemyConsts::Distance), 0.3f);
    EXPECT_FLOAT_EQ(anim.Distance(), 0.3f);
    // Playback speed is a field of the animator and not a parameter, so it is read back from
    // there.
    anim.AnimationSpeed(0.9f);
    EXPECT_FLOAT_EQ(animator->speed, 0.9f);
    anim.Rage();
    EXPECT_TRUE(animator->GetBool(EnemyConsts::Rage));
    // Without an animator the values are kept and nothing breaks.
    MonsterAnimationController none(nullptr);
    // Distance still returns what was set because it is read from the wrapper's stored value and
    // not from the animator.
    none.Distance(0.5f);
    none.Attack("Attack");
    EXPECT_FLOAT_EQ(none.Distance(), 0.5f);
}

TEST(MonsterVoice, LaughAndChainsawShareOneSource) {
    MonsterWorld w;
    Enemy* monster = MonsterFromTemplate(w);
    ASSERT_NE(monster, nullptr);
    EnemyAudio& voice = *monster->Audio;
    // One source for two sounds means that starting either replaces the other's clip and volume,
    // which the checks below follow step by step.
    engine::AudioSource& shared = *voice._laught;
    voice.PlayLaught(true);
    EXPECT_EQ(shared.clip(), voice._laughtClip);
    EXPECT_FLOAT_EQ(shared.volume(), 0.5f);
    EXPECT_TRUE(shared.isPlaying());
    voice.PlayChainsaw(true);  // cuts off the laugh
    EXPECT_EQ(shared.clip(), voice._chainsawClip);
    EXPECT_FLOAT_EQ(shared.volume(), 0.9f);
    voice.PlayLaught(false);  // switches the clip, then stops whatever plays
    EXPECT_EQ(shared.clip(), voice._laughtClip);
    EXPECT_FALSE(shared.isPlaying());
    // Growl, hit and breath have separate sources, so starting one must not silence another; they
    // are checked together after the last start.
    voice.PlayGrowl(true);
    voice.PlayHit(true);
    voice.PlayBreath(true);
    EXPECT_TRUE(voice._growl->isPlaying() && voice._hit->isPlaying() && voice._breath->isPlaying());
}

// Nothing ever stops the monster's voice: a looping source is made one-shot, with a warning.
TEST(MonsterVoice, LoopingSourceIsMadeOneShot) {
    MonsterWorld w;
    engine::log::CaptureSink log;
    engine::GameObject* go = w.world->CreateGameObject("Voice");
    // The loop check runs on activation, so the looping source has to be assigned while the object
    // is still off.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    auto* voice = go->AddComponent<EnemyAudio>();
    voice->_laught = source;
    go->SetActive(true);
    EXPECT_FALSE(source->loop());
    // The name appears twice because the source and the voice component sit on the same object.
    EXPECT_EQ(log.Count("Monster voice 'Voice' on 'Voice' must not loop"), 1);
}
