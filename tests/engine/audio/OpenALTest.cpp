#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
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

TEST_F(OpenALTest, PositionsReachTheLibraryInItsOwnFrame) {
    auto& audio = world.Get<AudioSystem>();
    if (!audio.UseOpenAL()) GTEST_SKIP() << "OpenAL Soft's null driver did not open here";
    auto& openal = static_cast<OpenALBackend&>(audio.backend());
    source->SetSpatialBlend(1);
    source->SetMaxDistance(12);
    source->Play();
    go->transform().SetPosition({3, 0, 4});
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<AudioListener>();
    cam->transform().SetPosition({0, 1.6f, -2});
    cam->transform().SetEulerAngles({0, 90, 0});  // facing +X
    world.Step(1.f / 60);

    // OpenAL is right-handed: our +Z forward is its -Z.
    const ALuint al = openal.alSource(0);
    ASSERT_NE(al, 0u);
    ALfloat pos[3], listener[3], orientation[6], maxDistance = 0;
    ALint relative = 1;
    alGetSourcefv(al, AL_POSITION, pos);
    alGetSourcei(al, AL_SOURCE_RELATIVE, &relative);
    alGetSourcef(al, AL_MAX_DISTANCE, &maxDistance);
    alGetListenerfv(AL_POSITION, listener);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(Vector3(pos[0], pos[1], pos[2]), Vector3(3, 0, -4));
    EXPECT_EQ(relative, AL_FALSE);
    EXPECT_EQ(maxDistance, 12.f);
    EXPECT_NEAR(math::Distance(Vector3(listener[0], listener[1], listener[2]), Vector3(0, 1.6f, 2)), 0,
                1e-5f);
    EXPECT_NEAR(math::Distance(Vector3(orientation[0], orientation[1], orientation[2]), Vector3(1, 0, 0)), 0,
                1e-5f);
    EXPECT_NEAR(math::Distance(Vector3(orientation[3], orientation[4], orientation[5]), Vector3(0, 1, 0)), 0,
                1e-5f);

    source->SetSpatialBlend(0);  // flat: fixed on the listener
    alGetSourcei(al, AL_SOURCE_RELATIVE, &relative);
    alGetSourcefv(al, AL_POSITION, pos);
    EXPECT_EQ(relative, AL_TRUE);
    EXPECT_EQ(Vector3(pos[0], pos[1], pos[2]), Vector3(0, 0, 0));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
