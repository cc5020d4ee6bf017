/*
 * Plays chase, ambient, growl and thunder sounds through one manager and checks the volumes, play
 * positions and playing state of its audio sources. The fixture gives the manager four sources and
 * three silent clips before switching its object on. Chase and ambient music replace each other
 * through timed fades, so the tests step past a fade's end to see which music survives. Growl and
 * thunder share one source, and its volume shows which of the two holds it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/hud/SoundManager.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {
// A silent clip whose length comes from its sample count: at 1000 samples a second, 1.5 s needs
// 1500 zeros.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.f);
    return clip;
}

class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* go = world.CreateGameObject("Sound");
        // The object stays inactive until the sources and clips are assigned, so the manager is
        // not activated with half of them empty.
        go->SetActive(false);
        manager = go->AddComponent<SoundManager>();
        auto source = [&](const char* name, float len) {
            auto* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
            s->SetClip(Clip(len));
            return s;
        };
        manager->_singleAudioSource = source("single", 1);
        manager->_chaseAudioSource = source("chase", 20);
        manager->_ambientAudioSource = source("ambient", 30);
        manager->_thunderAudioSource = source("thunder", 1);
        manager->_aggroSound = Clip(1.5f);
        manager->_growlSound = Clip(2);
        manager->_thunderSound = Clip(3);
        go->SetActive(true);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    }
    engine::World world;
    SoundManager* manager = nullptr;
};
}  // namespace

TEST_F(Sounds, ChaseStingOnceForTwoCalls) {
    manager->PlayChaseSound();
    Step(30);
    AudioSource* single = manager->_singleAudioSource.get();
    // The sting is about half a second in. A restart would put the position back near zero, so a
    // later position after the second call proves it played on.
    float stingTime = single->time();
    manager->PlayChaseSound();  // already aggro: no second sting, no restart
    Step(1);
    EXPECT_GT(single->time(), stingTime);
    Step(90);
    EXPECT_NEAR(manager->_chaseAudioSource->volume(), 0.2f, 1e-4f);
    EXPECT_FALSE(manager->_ambientAudioSource->isPlaying());
    EXPECT_TRUE(manager->isAggro());
}

TEST_F(Sounds, StopRestartsAmbientFromItsStart) {
    manager->_ambientAudioSource->Play();
    Step(120);
    manager->StopChaseSound();
    Step(1);
    // The ambient source had already played for 120 frames, about 2 s, so a position below 0.1 s
    // can only come from a restart.
    EXPECT_LT(manager->_ambientAudioSource->time(), 0.1f);
    Step(130);
    EXPECT_NEAR(manager->_ambientAudioSource->volume(), 0.3f, 1e-4f);
    EXPECT_FALSE(manager->isAggro());
}

TEST_F(Sounds, GrowlSkippedWhileThunderPlays) {
    manager->PlayThunderSound();
    Step(1);
    EXPECT_NEAR(manager->_thunderAudioSource->volume(), 0.67f, 1e-4f);
    manager->PlayGrowlSound();
    // The growl would set the shared source to 0.23, so an unchanged 0.67 shows that the request
    // was dropped.
    EXPECT_NEAR(manager->_thunderAudioSource->volume(), 0.67f, 1e-4f);  // untouched
    // 201 frames in total outlast the 3 s thunder clip, which needs 180, and free the source for
    // the growl.
    Step(200);
    EXPECT_FALSE(manager->_thunderAudioSource->isPlaying());
    manager->PlayGrowlSound();
    EXPECT_NEAR(manager->_thunderAudioSource->volume(), 0.23f, 1e-4f);
    EXPECT_TRUE(manager->_thunderAudioSource->isPlaying());
}

// A new fade on a source ends the one running on it, so neither music is lost for good.
TEST_F(Sounds, QuickChasePatrolSwitchesKeepTheMusic) {
    AudioSource* chase = manager->_chaseAudioSource.get();
    AudioSource* ambient = manager->_ambientAudioSource.get();
    // Chase again 1 s after it ended: the 3 s fade-out must not stop the new chase music.
    manager->PlayChaseSound();
    Step(120);
    manager->StopChaseSound();
    Step(60);
    manager->PlayChaseSound();
    // 240 frames are 4 s, well past the moment when the old 3 s fade-out would have stopped the
    // source.
    Step(240);
    EXPECT_TRUE(chase->isPlaying());
    EXPECT_NEAR(chase->volume(), 0.2f, 1e-4f);
    // A chase that ends within 1 s: the ambient fade-out must not stop the ambient music.
    manager->StopChaseSound();
    Step(180);
    manager->PlayChaseSound();
    // The chase lasts 30 frames, half a second, so the ambient music is called back while its own
    // fade-out is still running.
    Step(30);
    manager->StopChaseSound();
    Step(180);
    EXPECT_TRUE(ambient->isPlaying());
    EXPECT_NEAR(ambient->volume(), 0.3f, 1e-4f);
    EXPECT_FALSE(manager->isAggro());
}
