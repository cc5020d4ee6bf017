/*
 * Covers webs that tear after the player walks through them, and the spawner that leaves a limited
 * number of them on. AddWeb and ActiveWebs build and count webs for the tests. A touch travels
 * from the web's trigger box to the character and on to its beetle particles, while the web itself
 * goes away a little later.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/BeetleParticles.h"
#include "game/hazards/SpiderWeb.h"
#include "game/hazards/SpiderWebSpawner.h"
#include "support/PlayerWorld.h"

namespace {

engine::GameObject* AddWeb(engine::World& world, engine::Transform* parent, engine::Vector3 at) {
    engine::GameObject* web = world.CreateGameObject("Web", parent);
    web->transform().SetPosition(at);
    auto* box = web->AddComponent<engine::BoxCollider>();
    box->SetSize({2, 3, 0.5f});
    box->SetIsTrigger(true);
    web->AddComponent<SpiderWeb>();
    return web;
}

int ActiveWebs(engine::GameObject& spawner) {
    int n = 0;
    // The true asks for webs on inactive objects too; each is then judged by its own active flag.
    for (auto* web : spawner.GetComponentsInChildren<SpiderWeb>(true)) {
        n += web->gameObject().activeSelf() ? 1 : 0;
    }
    return n;
}

TEST(SpiderWebSpawner, SwitchesOnAtMostTheCountOfItsOwnWebs) {
    struct Case {
        int webs, count, expected;
    } cases[] = {{5, 3, 3}, {4, 10, 4}, {4, 0, 0}, {0, 3, 0}};
    PlayerWorld pw;
    for (const Case& c : cases) {
        engine::GameObject* spawner = pw.world->CreateGameObject("Spawner");
        spawner->SetActive(false);
        spawner->AddComponent<SpiderWebSpawner>()->WebsCount = c.count;
        for (int i = 0; i < c.webs; ++i) {
            AddWeb(*pw.world, &spawner->transform(), {100.f + 3 * i, 1, 50});
        }
        // Switched on last, so the spawner finds its count and all its child webs when it starts.
        spawner->SetActive(true);
        pw.Step();
        EXPECT_EQ(ActiveWebs(*spawner), c.expected) << c.webs << " webs, count " << c.count;
    }
}

TEST(SpiderWeb, ThePlayerWalkingThroughSetsBeetlesCrawlingAndTearsItHalfASecondLater) {
    PlayerWorld pw;
    ASSERT_NE(pw.character, nullptr);
    auto* beetles = pw.character->gameObject().AddComponent<BeetleParticles>();
    auto* left = pw.world->CreateGameObject("Left", &pw.character->transform())
                     ->AddComponent<engine::ParticleSystem>();
    auto* right = pw.world->CreateGameObject("Right", &pw.character->transform())
                      ->AddComponent<engine::ParticleSystem>();
    for (auto* side : {left, right}) {
        // Both sides are silenced first, so that if they play later it can only come from the web.
        side->playOnAwake = false;
        side->looping = false;
        side->Stop(true);
    }
    pw.character->SetBeetles(beetles);
    beetles->SetSides(left, right);

    // Four units ahead is clear of the box, which is 0.5 deep. The second web, 20 to the side, is
    // never reached and acts as the control.
    const engine::Vector3 at = pw.character->transform().position() + engine::Vector3(0, 0, 4);
    engine::GameObject* web = AddWeb(*pw.world, nullptr, at);
    engine::GameObject* ghost = AddWeb(*pw.world, nullptr, at + engine::Vector3(20, 0, 0));
    pw.Step(3);
    ASSERT_FALSE(left->isPlaying());

    pw.character->transform().SetPosition(at);
    pw.Step(3);
    EXPECT_TRUE(left->isPlaying());
    EXPECT_TRUE(right->isPlaying());
    EXPECT_TRUE(web->activeSelf());
    pw.Step(24);  // 0.45 s after the touch
    EXPECT_TRUE(web->activeSelf());
    // 3 + 24 + 6 = 33 frames, 0.55 s after the touch and just past the half second.
    pw.Step(6);
    EXPECT_FALSE(web->activeSelf());
    EXPECT_TRUE(ghost->activeSelf()) << "a web nobody touched stays";
}

}  // namespace
