#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// OpenAL Soft's own "null" driver: the real library mixing to nowhere, so these tests need no
// sound hardware. It must be chosen before the library first opens a device.
class OpenALTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
    void SetUp() override {
        go = world.CreateGameObject("Speaker");
        source = go->AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->frequency = 8000;
        clip->samples.assign(8000 * 2, 0.1f);  // 2 s: still sounding when the checks run
        source->SetClip(clip);
    }
    World world;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(OpenALTest, NoDeviceFallsBackToSilenceWithOneWarning) {
    log::CaptureSink sink;
    auto& audio = world.Get<AudioSystem>();
    EXPECT_FALSE(audio.UseOpenAL("Still House: no such device"));
    EXPECT_FALSE(audio.UseOpenAL("Still House: no such device"));
    EXPECT_EQ(sink.Count("plays without sound"), 1);
    EXPECT_EQ(audio.backend().name(), "null");
    source->Play();  // the game goes on, timed by the null output
    EXPECT_TRUE(source->isPlaying());
    world.Step(2.f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(OpenALTest, PlaysThroughTheLibrary) {
    auto& audio = world.Get<AudioSystem>();
    if (!audio.UseOpenAL()) GTEST_SKIP() << "OpenAL Soft's null driver did not open here";
    EXPECT_TRUE(audio.UseOpenAL());  // opening again replaces the device, it does not stack a second one
    EXPECT_EQ(audio.backend().name(), "openal");
    EXPECT_EQ(audio.nullBackend(), nullptr);
    source->SetSpatialBlend(1);
    source->SetLoop(true);
    source->Play();
    world.Step(1.f / 60);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(source->clip(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);  // the clip itself is not playing
    audio.SetMasterVolume(0.3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
