/*
 * Plays keyframed clips on a small object tree and compares the resulting local poses and the
 * playback state with known values. The fixture registers the anim components, loads one clip and
 * builds Chest, Lid and Handle; its tests then start playback, step the world and read the
 * transforms. Tracks find their objects by name path below the animated object, so the names in
 * the tree have to match the clip. The last test takes the other way in and instantiates a
 * template from the fixture content.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "support/FolderLoadContext.h"

using namespace engine;

namespace {

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAnimComponents(ComponentRegistry::Instance());
        test::FolderLoadContext ctx(STILLHOUSE_FIXTURES_DIR "/anim");
        lidClip = ctx.Load<AnimationClip>("lid_open.json");
        // A fatal failure here ends SetUp and makes gtest skip the test body, so no test runs on
        // the pointers that are still null.
        ASSERT_TRUE(lidClip) << ctx.AllErrors();
        chest = world.CreateGameObject("Chest");
        lid = world.CreateGameObject("Lid", &chest->transform());
        handle = world.CreateGameObject("Handle", &lid->transform());
        animation = chest->AddComponent<Animation>();
        animation->clip = lidClip;
    }
    // Steps of 1/8 s are exact in binary, so eight of them make exactly one second and frames land
    // right on the keys.
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    World world;
    std::shared_ptr<const AnimationClip> lidClip;
    GameObject* chest = nullptr;
    GameObject* lid = nullptr;
    GameObject* handle = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, PlaysTheDefaultClipToItsEndPose) {
    Frames(2);
    EXPECT_FALSE(animation->isPlaying());  // waits for a cue
    ASSERT_TRUE(animation->Play());
    EXPECT_TRUE(animation->isPlaying());
    Frames(2);  // 0.25 s
    EXPECT_NEAR(handle->transform().localPosition().y, 0.5f, 1e-5f);
    Frames(2);  // 0.5 s: the middle key
    EXPECT_LT(math::Angle(lid->transform().localRotation(), math::Euler(-50, 0, 0)), 0.05f);
    EXPECT_NEAR(handle->transform().localPosition().y, 1.f, 1e-5f);
    // Nine frames in all make 1.125 s, past the 1 s clip. Time stops at the length and the last
    // pose stays; neither wraps nor returns to 0.
    Frames(5);  // past the end
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_LT(math::Angle(lid->transform().localRotation(), math::Euler(-100, 0, 0)), 0.01f);
    EXPECT_NEAR(math::Distance(handle->transform().localPosition(), Vector3(0, 1, 2)), 0.f, 1e-5f);
    EXPECT_FLOAT_EQ(animation->time(), 1.f);
}

TEST_F(AnimationTest, FollowsGameTimeAndStopsWhereItStands) {
    animation->Play();
    // Frames still run, but no game time passes in them, so the clip must not advance.
    world.clock().timeScale = 0;
    Frames(10);
    EXPECT_EQ(animation->time(), 0.f);
    world.clock().timeScale = 1;
    Frames(2);
    animation->Stop();
    Frames(10);
    EXPECT_FALSE(animation->isPlaying());
    // Stop leaves the pose reached after 0.25 s; the ten frames since then have not moved it.
    EXPECT_NEAR(handle->transform().localPosition().y, 0.5f, 1e-5f);
    animation->Play();  // again from the start
    // No frame has run since Play, so the first pose is applied by Play itself.
    EXPECT_NEAR(handle->transform().localPosition().y, 0.f, 1e-5f);
}

TEST_F(AnimationTest, PlaysOtherClipsByNameAndWarnsForAMissingOne) {
    log::CaptureSink sink;
    test::FolderLoadContext ctx(STILLHOUSE_FIXTURES_DIR "/anim");
    std::shared_ptr<const AnimationClip> shake;
    // A clip written in place instead of as a file name. It gives no name, and is found below as
    // "inline". Its empty track path means the object that carries the Animation.
    ASSERT_TRUE(FieldCodec<std::shared_ptr<const AnimationClip>>::Read(
        shake,
        nlohmann::json::parse(
            R"({"length": 0.5, "tracks": [{"path": "", "position": [[0, [0,0,0]], [0.5, [1,0,0]]]}]})"),
        ctx))
        << ctx.AllErrors();
    animation->clips.push_back(shake);
    EXPECT_TRUE(animation->Play("inline"));
    // One second, twice the clip's length: x must rest at the last key's 1 and not start over.
    Frames(8);
    EXPECT_NEAR(chest->transform().localPosition().x, 1.f, 1e-5f);
    // This clip was set only through the `clip` field, not added to `clips`, yet it can be played
    // by name too.
    EXPECT_TRUE(animation->Play("lid_open"));
    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_EQ(sink.Count("no clip named 'Nope'"), 1);
}

TEST_F(AnimationTest, MissingTrackPathWarnsAndTheRestStillPlays) {
    log::CaptureSink sink;
    world.Destroy(handle);
    // A step of no length carries out the destruction without moving any clip on.
    world.Step(0.f);
    animation->Play();
    Frames(10);
    // The second play meets the same missing object again, and the warning must still be logged
    // only once.
    animation->Play();
    Frames(10);
    EXPECT_EQ(sink.Count("no object at path 'Lid/Handle'"), 1);
    EXPECT_LT(math::Angle(lid->transform().localRotation(), math::Euler(-100, 0, 0)), 0.01f);
}

}  // namespace

namespace {

TEST(AnimContent, ComponentsLoadFromATemplateWithTheirClipsAndController) {
    RegisterAnimComponents(ComponentRegistry::Instance());
    WorldOptions options;
    options.contentDir = STILLHOUSE_FIXTURES_DIR "/anim";
    World world(options);
    world.MakeCurrent();
    auto chestTemplate = world.Get<Assets>().LoadTemplate("Chest");
    ASSERT_TRUE(chestTemplate);
    GameObject* chest = Instantiate(chestTemplate);
    ASSERT_NE(chest, nullptr);
    auto* animation = chest->GetComponent<Animation>();
    auto* animator = chest->GetComponent<Animator>();
    ASSERT_TRUE(animation && animator);
    // Nothing here has called Play, so the clip was started by the instantiated object itself.
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->playingClip()->name, "open");
    EXPECT_EQ(animator->speed, 2.f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Eight frames make exactly one second, which brings the lid to its end pose and finishes the
    // clip.
    for (int i = 0; i < 8; ++i) world.Step(0.125f);
    EXPECT_LT(math::Angle(chest->transform().Find("Lid")->localRotation(), math::Euler(-100, 0, 0)), 0.01f);
    EXPECT_FALSE(animation->isPlaying());
}

}  // namespace
