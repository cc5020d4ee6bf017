/*
 * Checks how a screamer counts its triggers and when it shows its body, the girl's timed scare,
 * and the controller's draw over many screamers. Chain assembles a screamer with a given number of
 * triggers, and the fixture crosses them by calling their handler with the player's collider, so
 * the order and moment of each crossing are exact. Between crossings the tests advance the world
 * by steps, sixty to the second, to move timers along. Reveals are read from the active flag of
 * the body, the face or the girl.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/Screamer.h"
#include "game/hazards/ScreamerCollider.h"
#include "game/hazards/ScreamerController.h"
#include "game/hazards/ScreamerGirl.h"
#include "game/settings/GameSettings.h"
#include "support/PlayerWorld.h"

namespace {

// A screamer with a chain of `triggers` volumes and a hidden body, built as a level would.
template <class T = Screamer>
struct Chain {
    T* screamer = nullptr;
    std::vector<ScreamerCollider*> triggers;
    engine::GameObject* body = nullptr;

    Chain(engine::World& world, int count) {
        engine::GameObject* root = world.CreateGameObject("Screamer");
        // The root stays inactive until the links are made, so the screamer starts with its body
        // and colliders in place.
        root->SetActive(false);
        screamer = root->AddComponent<T>();
        body = world.CreateGameObject("Body", &root->transform());
        body->SetActive(false);
        screamer->BodyRoot = body;
        for (int i = 0; i < count; ++i) {
            // Triggers are not children of the root, so switching the screamer off leaves their
            // objects active.
            engine::GameObject* t = world.CreateGameObject("Trigger");
            t->transform().SetPosition({200.f + 10 * i, 1, 0});
            auto* box = t->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            triggers.push_back(t->AddComponent<ScreamerCollider>());
            // List order is the order in which the triggers must be crossed.
            screamer->Colliders.emplace_back(triggers.back());
        }
        root->SetActive(true);
    }
};

struct ScreamerTest : ::testing::Test {
    PlayerWorld pw;
    engine::Collider* player = nullptr;
    void SetUp() override {
        ASSERT_NE(pw.character, nullptr);
        player = pw.character->GetComponent<engine::Collider>();
        ASSERT_NE(player, nullptr);
    }
    void Cross(ScreamerCollider* trigger) { trigger->OnTriggerEnter(*player); }
};

TEST_F(ScreamerTest, TriggersCountOnlyInOrderAndTheLastRevealsTheBody) {
    Chain chain(*pw.world, 3);
    pw.Step();
    Cross(chain.triggers[1]);
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 0);
    Cross(chain.triggers[0]);
    Cross(chain.triggers[1]);
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 2);
    EXPECT_FALSE(chain.body->activeSelf());
    Cross(chain.triggers[2]);
    EXPECT_TRUE(chain.body->activeSelf());
    // The index returns to the start after the reveal.
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 0);
}

TEST_F(ScreamerTest, AnAttemptFallsBackToTheFirstTriggerAfterFiveSeconds) {
    Chain chain(*pw.world, 3);
    pw.Step();
    Cross(chain.triggers[0]);
    // 294 steps are 4.9 s, just short of the limit; the 12 that follow bring it to 5.1 s.
    pw.Step(60 * 5 - 6);
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 1);
    pw.Step(12);
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 0);
    // The next attempt gets a fresh five seconds.
    Cross(chain.triggers[0]);
    // Four seconds in, this attempt must still stand, so the second trigger counts.
    pw.Step(60 * 4);
    Cross(chain.triggers[1]);
    EXPECT_EQ(chain.screamer->currentColliderIndex(), 2);
}

TEST_F(ScreamerTest, OnlyThePlayerCountsAndASwitchedOffScreamerIgnoresItsTriggers) {
    Chain chain(*pw.world, 1);
    engine::GameObject* box = pw.world->CreateGameObject("Crate");
    auto* crate = box->AddComponent<engine::BoxCollider>();
    pw.Step();
    chain.triggers[0]->OnTriggerEnter(*crate);
    EXPECT_FALSE(chain.body->activeSelf());
    Cross(chain.triggers[0]);
    EXPECT_TRUE(chain.body->activeSelf()) << "a chain of one reveals on every crossing";

    // Hidden again by hand, since the earlier reveal would otherwise leave the flag set and mask
    // what Deactivate changes.
    chain.body->SetActive(false);
    chain.screamer->Deactivate();
    Cross(chain.triggers[0]);
    EXPECT_FALSE(chain.body->activeSelf());
}

TEST_F(ScreamerTest, TheGirlLungesThenShowsTheFaceAt3_4SecondsForAboutASecondThenIsGone) {
    Chain<ScreamerGirl> chain(*pw.world, 1);
    ScreamerGirl* girl = chain.screamer;
    engine::GameObject* moving = pw.world->CreateGameObject("Moving", &girl->transform());
    moving->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* face = pw.world->CreateGameObject("Face", &girl->transform());
    face->SetActive(false);
    girl->MovingPart = moving;
    girl->HeartAttack = face;
    girl->Instances.emplace_back(moving);
    pw.Step();
    const float startZ = moving->transform().localPosition().z;

    Cross(chain.triggers[0]);
    pw.Step(84);  // 1.4 s
    EXPECT_NEAR(moving->transform().localPosition().z, startZ - 6, 1e-3);
    // 84 + 114 = 198 steps, before the face is due at 204 (3.4 s); 12 more make 210.
    pw.Step(60 * 2 - 6);  // 3.3 s
    EXPECT_FALSE(face->activeSelf());
    pw.Step(12);  // 3.5 s
    ASSERT_TRUE(face->activeSelf());
    EXPECT_TRUE(girl->heartAttackState());
    const engine::Vector3 toFace = face->transform().position() - pw.character->transform().position();
    // The offset is not normalised, so 0.2 is a distance along the player's forward direction, not
    // an angle.
    EXPECT_GT(glm::dot(toFace, pw.character->transform().forward()), 0.2f) << "in front of the player";

    pw.Step(40);  // 0.66 s of face
    EXPECT_FALSE(face->activeSelf());
    EXPECT_FALSE(girl->gameObject().activeSelf());
    // Never again: its triggers are dead with it.
    Cross(chain.triggers[0]);
    EXPECT_FALSE(face->activeSelf());
}

TEST_F(ScreamerTest, TheControllerKeepsEachScreamerWithItsChance) {
    // Bounds are loose because the draw is random: a 30 percent chance keeps about 60 of 200, and
    // 40 to 85 leaves room for spread. A chance of 0 may still keep a few, while -1 must keep
    // none.
    struct Case {
        float probability;
        int minKept, maxKept;  // of 200
    } cases[] = {{100, 200, 200}, {-1, 0, 0}, {0, 0, 10}, {30, 40, 85}};
    for (const Case& c : cases) {
        std::vector<Screamer*> screamers;
        for (int i = 0; i < 200; ++i) {
            engine::GameObject* go = pw.world->CreateGameObject("S");
            auto* s = go->AddComponent<Screamer>();
            s->Probability = c.probability;
            screamers.push_back(s);
        }
        pw.world->CreateGameObject("Controller")->AddComponent<ScreamerController>();
        pw.Step();
        int kept = 0;
        for (Screamer* s : screamers) {
            kept += s->gameObject().activeSelf() ? 1 : 0;
            // Counted first, then destroyed, so that the next case's controller does not meet
            // these screamers.
            pw.world->Destroy(&s->gameObject());
        }
        pw.Step();
        EXPECT_GE(kept, c.minKept) << c.probability;
        EXPECT_LE(kept, c.maxKept) << c.probability;
    }
}

}  // namespace

// A player who switched jump scares off is not shown the body at the end of the chain.
TEST_F(ScreamerTest, JumpScaresSwitchedOffShowNothing) {
    // The current values are copied and only the scare level changes, before the chain is built.
    SettingsValues v = GameSettings::Instance().values();
    v.scares = ScareLevel::Off;
    GameSettings::Instance().Set(v);
    Chain chain(*pw.world, 1);
    pw.Step();
    Cross(chain.triggers[0]);
    EXPECT_FALSE(chain.body->activeSelf());
}
