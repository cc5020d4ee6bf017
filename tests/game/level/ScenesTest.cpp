// The shipped scenes around the game scene: the scare, the menu, the loading panel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/level/MainMenu.h"
#include "tests/game/level/FlowWorld.h"

using test::FlowWorld;

TEST(JumpscareScene, TheMonsterLungesWithAScreamAndTheMenuFollowsAfterThreeSeconds) {
    FlowWorld w;
    ASSERT_TRUE(w.scenes().LoadScene("JumpscareScene"));
    w.Step();
    engine::GameObject* monster = w.world->Find("Monster");
    ASSERT_NE(monster, nullptr);
    engine::Camera* camera = engine::Camera::Main(*w.world);
    ASSERT_NE(camera, nullptr);
    engine::Transform* head = monster->transform().Find("Head");
    ASSERT_NE(head, nullptr);
    auto distance = [&] { return glm::length(head->position() - camera->transform().position()); };
    const float far = distance();
    EXPECT_GT(far, 5.f);
    auto* scream = w.world->Find("Scream")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(scream->isPlaying());

    w.Wait(1.5);  // past the lunge: the face fills the view
    EXPECT_LT(distance(), 1.f);
    EXPECT_EQ(w.ActiveScene(), "JumpscareScene");

    w.Wait(1.6);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    w.Step(2);
    EXPECT_NE(MainMenu::Instance.get(), nullptr);
    EXPECT_EQ(w.world->Find("Monster"), nullptr);
}
