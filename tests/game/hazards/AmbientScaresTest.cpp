/*
 * Runs a fading shadow, a looping voice, a flickering lamp and a quest-driven prop inside a player
 * world. The tests build their objects in code, then move the player or call the trigger and quest
 * methods directly, step frames at 60 a second and read the result from the material, audio
 * source, light or active flag. Where an object is built switched off, it is switched on only
 * after its links and settings are in place, so its components start with them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/hazards/Granny.h"
#include "game/hazards/LightFlickerEffect.h"
#include "game/hazards/PigHead.h"
#include "game/hazards/ScaryShadow.h"
#include "game/level/PlayerData.h"
#include "game/quests/QuestObject.h"
#include "support/PlayerWorld.h"

namespace {

struct AmbientScares : ::testing::Test {
    PlayerWorld pw;
    // A fatal assert here stops the test before a body can dereference a missing character.
    void SetUp() override { ASSERT_NE(pw.character, nullptr); }
    void PlacePlayer(const engine::Vector3& at) { pw.character->transform().SetPosition(at); }
};

TEST_F(AmbientScares, AShadowFadesWithDistanceVanishesUpCloseAndReturnsThirtySecondsLater) {
    engine::GameObject* figure = pw.world->CreateGameObject("Shadow");
    figure->transform().SetPosition({0, 1, 15});
    auto* renderer = figure->AddComponent<engine::MeshRenderer>();
    auto* shadow = figure->AddComponent<ScaryShadow>();
    shadow->MinDistance = 2;
    shadow->MaxDistance = 8;
    // The fallback of -1 lies outside the range the shadow writes, so a property that was never
    // set cannot pass for a faded or vanished one.
    const auto transparency = [&] {
        return renderer->material().GetFloat(ScaryShadow::TransparencyProperty, -1);
    };

    // At distance 5 with limits 2 and 8 the fraction is (5 - 2) / (8 - 2) = 0.5, and the expected
    // transparency is the sine of that, about 0.479.
    PlacePlayer({0, 1, 15 - 5});
    pw.Step(3);
    EXPECT_NEAR(transparency(), std::sin(0.5f), 1e-3);
    PlacePlayer({0, 1, 15 - 20});
    pw.Step(3);
    EXPECT_NEAR(transparency(), std::sin(0.5f), 1e-3) << "past the far distance the last value holds";

    // Distance 1 is under MinDistance, which zeroes the transparency and disables the shadow.
    PlacePlayer({0, 1, 15 - 1});
    pw.Step(3);
    EXPECT_EQ(transparency(), 0);
    EXPECT_TRUE(shadow->isDisabled());
    // 29 s is just short of the thirty-second return; the 2 s that follow carry the count to 31 s.
    pw.Step(60 * 29);
    EXPECT_TRUE(shadow->isDisabled());
    pw.Step(60 * 2);
    // Still standing close: it reacts again and vanishes at once.
    EXPECT_TRUE(shadow->isDisabled());
    EXPECT_EQ(transparency(), 0);
}

TEST_F(AmbientScares, AShadowWithEqualDistancesIsAStepNotANaN) {
    engine::GameObject* figure = pw.world->CreateGameObject("Shadow");
    figure->transform().SetPosition({0, 1, 15});
    auto* renderer = figure->AddComponent<engine::MeshRenderer>();
    auto* shadow = figure->AddComponent<ScaryShadow>();
    shadow->MinDistance = shadow->MaxDistance = 4;
    // The player stands 11 away while both limits are 4, so a plain fraction would divide by a
    // range of zero.
    PlacePlayer({0, 1, 26});
    pw.Step(3);
    const float t = renderer->material().GetFloat(ScaryShadow::TransparencyProperty, -1);
    EXPECT_FALSE(std::isnan(t));
}

TEST_F(AmbientScares, GrannyLoopsHerVoiceWhileThePlayerIsNearAndPlaysOutWhenLeft) {
    engine::GameObject* go = pw.world->CreateGameObject("Granny");
    go->SetActive(false);
    auto* voice = go->AddComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->frequency = 1000;
    // 2000 samples at 1000 Hz make a clip of exactly 2 s, which the frame counts below rely on.
    clip->samples.assign(2000, 0.f);
    voice->SetClip(clip);
    auto* granny = go->AddComponent<Granny>();
    granny->SetVoice(voice);
    go->SetActive(true);
    pw.Step();
    EXPECT_EQ(go->layer(), engine::LayerMask::NameToLayer("Ghost"));

    auto& player = *pw.character->GetComponent<engine::Collider>();
    granny->OnTriggerEnter(player);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_TRUE(voice->loop());
    granny->OnTriggerExit(player);
    EXPECT_FALSE(voice->loop());
    // Half a second into the play-out, so the clip is still sounding when the player re-enters.
    pw.Step(30);
    granny->OnTriggerEnter(player);
    EXPECT_FALSE(voice->loop()) << "re-entry while playing out neither restarts nor loops";
    // 30 + 120 frames are 2.5 s, past the end of the 2 s clip. A voice that had been set looping
    // again would still be playing.
    pw.Step(120);
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(AmbientScares, FlickerAveragesTheLastDrawsAndSurvivesBadSettings) {
    struct Case {
        int smoothing;
        float min, max;
    } cases[] = {{1, 0.2f, 0.8f}, {5, 0.2f, 0.8f}, {0, 0.2f, 0.8f}, {-3, 0.8f, 0.2f}};
    for (const Case& c : cases) {
        engine::GameObject* lamp = pw.world->CreateGameObject("Lamp");
        lamp->SetActive(false);
        auto* light = lamp->AddComponent<engine::Light>();
        auto* flicker = lamp->AddComponent<LightFlickerEffect>();
        flicker->smoothing = c.smoothing;
        flicker->minIntensity = c.min;
        flicker->maxIntensity = c.max;
        lamp->SetActive(true);
        // The extremes start outside the range so the first sample replaces both, and a negative
        // last marks that there is no earlier sample to compare with.
        float lo = 10, hi = -10, jumps = 0, last = -1;
        pw.Step(2);
        for (int i = 0; i < 120; ++i) {
            pw.Step();
            lo = std::min(lo, light->intensity);
            hi = std::max(hi, light->intensity);
            jumps += last >= 0 ? std::abs(light->intensity - last) : 0;
            last = light->intensity;
        }
        EXPECT_GE(lo, 0.2f - 1e-5f) << c.smoothing;
        EXPECT_LE(hi, 0.8f + 1e-5f) << c.smoothing;
        // The mean step between frames tells the cases apart. Uniform draws over a width of 0.6
        // differ by 0.2 on average; averaging five of them changes the result by a fifth of that,
        // about 0.04. The limit of 0.1 lies between the two.
        if (c.smoothing == 5) {
            EXPECT_LT(jumps / 120, 0.1f) << "smoothed";
        } else {
            EXPECT_GT(jumps / 120, 0.1f) << "a new value every frame at " << c.smoothing;
        }
        pw.world->Destroy(lamp);
    }
}

TEST_F(AmbientScares, ThePigsHeadShowsWhenItsQuestStepCompletes) {
    engine::GameObject* step = pw.world->CreateGameObject("Step");
    step->SetActive(false);
    auto* quest = step->AddComponent<QuestObject>();
    engine::GameObject* head = pw.world->CreateGameObject("Head");
    head->SetActive(false);
    // PigHead sits on the same object as the quest step, while the head it reveals is a separate
    // object that starts hidden.
    auto* pig = step->AddComponent<PigHead>();
    pig->SetHead(head);
    step->SetActive(true);
    pw.Step();
    quest->Initialize(nullptr);
    EXPECT_FALSE(head->activeSelf());
    quest->Complete();
    EXPECT_TRUE(head->activeSelf());
}

}  // namespace
