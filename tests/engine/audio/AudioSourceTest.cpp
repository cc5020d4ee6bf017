/*
 * Plays made-up clips through audio sources and checks what they report and what reaches the
 * output. The world's null backend stands at the end of the path: it makes no sound but records
 * the calls, voice parameters and positions that the tests read back. Playback advances as the
 * world is stepped in eighths of a second, so the end of a clip can be pinned to a frame. Later
 * tests load a source from a template and fade one with a volume tween.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/time/Tweens.h"

using namespace engine;

namespace {

// Frames of 1/8 s (exact in binary), clips at 100 Hz: lengths come out exact.
constexpr float kDt = 0.125f;

// The length follows from the sample count: 0.5 s at 100 Hz is 50 samples. The cast drops any
// fraction, so lengths should be whole hundredths of a second.
std::shared_ptr<const AudioClip> Clip(float seconds, const char* name = "clip") {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = 100;
    c->samples.assign(static_cast<size_t>(seconds * 100), 0.25f);
    return c;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        go = world.CreateGameObject("Speaker");
        source = go->AddComponent<AudioSource>();
        source->SetClip(Clip(1));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Dereferenced unchecked, so it relies on the world running on the null backend, as these
    // worlds do by default.
    NullAudioBackend& out() { return *world.Get<AudioSystem>().nullBackend(); }

    World world;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOverThePitch) {
    struct Case {
        float pitch;
        int frames;  // to the end of a 1 s clip
    };
    // One source serves all three rows, so each play also has to begin cleanly after the one
    // before has ended.
    for (Case c : {Case{1, 8}, Case{2, 4}, Case{0.5f, 16}}) {
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.f);
        // Stops one frame short, so the end is pinned from both sides. At pitch 2 three frames
        // give 3 * 0.125 * 2 = 0.75 s, and the fourth completes the clip.
        Frames(c.frames - 1);
        EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(source->time(), static_cast<float>(c.frames - 1) * kDt * c.pitch);
        Frames(1);
        EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
        // A clip that has ended reads 0, not its length.
        EXPECT_EQ(source->time(), 0.f);
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAndStopEndsIt) {
    source->Play();
    Frames(4);
    source->Play();
    EXPECT_EQ(source->time(), 0.f);
    // Eleven frames after the first Play, 1.375 s, but only 0.875 s after the second, so the clip
    // sounds only if it was restarted.
    Frames(7);
    EXPECT_TRUE(source->isPlaying());  // the first play would have ended by now
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, LoopRepeatsAndClearingItLetsTheClipEnd) {
    source->SetLoop(true);
    source->Play();
    Frames(12);  // 1.5 s
    EXPECT_TRUE(source->isPlaying());
    // 1.5 s into a looping 1 s clip is 0.5 s into its second round.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->SetLoop(false);
    // Clearing the loop keeps the position: 0.5 + 3 * 0.125 = 0.875 s, and one more frame reaches
    // the end.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.875f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotMixesOverTheClipWithoutReplacingIt) {
    auto clip = source->clip();
    auto sting = Clip(0.5f, "sting");
    source->SetVolume(0.8f);
    source->PlayOneShot(sting, 0.5f);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_TRUE(source->isPlaying());  // only the one-shot sounds
    // time() belongs to the source's own clip, which is not playing, although isPlaying counts
    // one-shots too.
    EXPECT_EQ(source->time(), 0.f);
    ASSERT_FALSE(out().calls().empty());
    EXPECT_EQ(out().calls().back().kind, NullAudioCall::Kind::OneShot);
    // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(out().calls().back().volume, 0.4f);
    Frames(4);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    Frames(6);  // 0.25 s of the clip left
    source->PlayOneShot(sting);
    // 0.375 s later the clip is past its end, while the 0.5 s one-shot has 0.125 s left.
    Frames(3);
    EXPECT_TRUE(source->isPlaying());  // the clip ended, the one-shot still sounds
    source->PlayOneShot(sting);
    source->Play();  // cuts the clip, not the one-shots
    source->Stop();  // ends both
    EXPECT_FALSE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundFollowsWallTimeWhileTheGameIsPaused) {
    world.clock().timeScale = 0;
    source->Play();
    Frames(7);
    EXPECT_FLOAT_EQ(source->time(), 0.875f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayedInsideAFrameStartsCountingWithTheNextOne) {
    struct Starter : Component {
        AudioSource* target = nullptr;
        bool done = false;
        void Update() override {
            // Plays only once; a Play in each frame would restart the clip and it would never end.
            if (!done) target->Play();
            done = true;
        }
    };
    go->AddComponent<Starter>()->target = source;
    Frames(1);
    // The frame in which Play was called adds nothing, so the clip gets its full eight frames
    // afterwards.
    EXPECT_EQ(source->time(), 0.f);
    Frames(8);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceStopsAndCannotPlay) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    log::CaptureSink sink;
    source->Play();
    // The second refused Play must not repeat the warning.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sink.Count("cannot play while it is disabled"), 1);
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectActivates) {
    GameObject* box = world.CreateGameObject("MusicBox");
    // Deactivated before the source is added, so the clip and the flag are in place by the time
    // the object first becomes active.
    box->SetActive(false);
    auto* music = box->AddComponent<AudioSource>();
    music->SetClip(Clip(2));
    music->SetPlayOnAwake(true);
    EXPECT_FALSE(music->isPlaying());
    box->SetActive(true);
    // No frame is run: activating the object is enough to start the sound.
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheOutputAndPositionalSourcesFollowTheirObject) {
    source->SetVolume(1.7f);  // clamped
    source->SetSpatialBlend(1);
    source->SetMinDistance(2);
    source->SetMaxDistance(20);
    source->Play();
    // Moved after Play, so the output learns the new place only if the frame passes it on.
    go->transform().SetPosition({3, 0, 4});
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<AudioListener>();
    cam->transform().SetPosition({0, 1.6f, 0});
    Frames(1);
    // The first voice handed out in a fresh world has number 0.
    const int voice = 0;
    const VoiceParams* p = out().params(voice);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->volume, 1.f);
    EXPECT_TRUE(p->spatial);
    EXPECT_EQ(p->minDistance, 2.f);
    EXPECT_EQ(p->maxDistance, 20.f);
    EXPECT_EQ(out().position(voice), Vector3(3, 0, 4));
    EXPECT_EQ(out().listenerPosition(), Vector3(0, 1.6f, 0));

    IVolumeTarget& fade = *source;  // what a volume tween drives
    fade.SetVolume(0.25f);
    // Changes to a playing source reach its voice at once, without a frame in between.
    EXPECT_EQ(out().params(voice)->volume, 0.25f);
    source->SetMute(true);
    EXPECT_EQ(out().params(voice)->volume, 0.f);
    // Muting silences the output only; the source keeps its volume for when it is unmuted.
    EXPECT_EQ(source->volume(), 0.25f);

    world.Get<AudioSystem>().SetMasterVolume(0.5f);
    EXPECT_EQ(out().masterVolume(), 0.5f);
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoice) {
    source->Play();
    const int old = out().calls().back().voice;
    world.Destroy(go);
    // The destroyed object's voice is given back by the time this frame has run; only then can the
    // new source take over its slot.
    Frames(1);
    GameObject* other = world.CreateGameObject("Other");
    auto* s = other->AddComponent<AudioSource>();
    s->SetClip(Clip(1));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    const int reused = out().calls().back().voice;
    // The freed voice's slot is reused, under a new number: the old one names nothing.
    EXPECT_EQ(VoiceTable<int>::SlotIndex(reused), VoiceTable<int>::SlotIndex(old));
    // Were the number the same, someone holding the old one would end up controlling the new
    // sound.
    EXPECT_NE(reused, old);
    EXPECT_EQ(out().params(old), nullptr);
}

TEST_F(AudioSourceTest, OneShotWithoutAClipWarns) {
    log::CaptureSink sink;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(sink.Contains("PlayOneShot was given no clip"));
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

TEST(AudioContent, SourceLoadsFromATemplateAndPlaysOnAwake) {
    RegisterAudioComponents(ComponentRegistry::Instance());
    WorldOptions options;
    options.contentDir = STILLHOUSE_FIXTURES_DIR "/audio";
    World world(options);
    world.MakeCurrent();
    auto radioTemplate = world.Get<Assets>().LoadTemplate("Radio");
    ASSERT_TRUE(radioTemplate);
    GameObject* radio = Instantiate(radioTemplate);
    ASSERT_NE(radio, nullptr);
    auto* source = radio->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name, "growl");
    // Compares pointers, not content: the template and the direct load must share one clip object.
    EXPECT_EQ(source->clip(), world.Get<Assets>().Load<AudioClip>("growl.json"));  // shared, loaded once
    EXPECT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->spatialBlend(), 1.f);
    EXPECT_EQ(source->maxDistance(), 15.f);
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 8; ++i) world.Step(0.125f);  // twice the 0.5 s clip: it loops
    EXPECT_TRUE(source->isPlaying());
    // Copies the live object rather than the template; the copy has to start playing by itself.
    GameObject* copy = Instantiate(*radio);
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace

namespace {

TEST(AudioTweens, AVolumeTweenFadesTheSourceAndStopsWithIt) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("Music");
    auto* music = go->AddComponent<AudioSource>();
    music->SetClip(Clip(10));
    music->SetLoop(true);
    music->Play();
    bool done = false;
    // The callback captures locals by reference, which holds only because the tween finishes
    // before this test returns.
    Tweens::DOVolume(music, 0.f, 1.f).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
        music->Stop();
    });
    for (int i = 0; i < 4; ++i) world.Step(kDt);
    // Four frames are 0.5 s of a 1 s linear fade from 1 to 0, which leaves 0.5.
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);  // half way
    EXPECT_EQ(world.Get<AudioSystem>().nullBackend()->params(0)->volume, music->volume());
    // Nine frames in all, 1.125 s, so the fade is certainly complete and its callback has stopped
    // the source.
    for (int i = 0; i < 5; ++i) world.Step(kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(music->volume(), 0.f);
    EXPECT_FALSE(music->isPlaying());

    music->SetVolume(1);
    Tweens::DOVolume(music, 0.f, 1.f);
    // Destroyed while the new tween is still running. The 1.25 s stepped next goes beyond the
    // tween's length, so its end is covered as well.
    world.Destroy(go);
    for (int i = 0; i < 10; ++i) world.Step(kDt);  // the tween drops its destroyed target quietly
}

}  // namespace
