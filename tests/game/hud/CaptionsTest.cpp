/*
 * Follows a caption from a reported sound to the line on screen. A test reports to the world's
 * CaptionFeed, steps the world so that CaptionView picks the entry up, and reads the text, arrow
 * and visibility of a line. Settings filter what gets in, by category and by strength, and the
 * listener's rotation decides where the arrow points. The last test adds a real monster, whose
 * hearing marks a line as heard.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyController.h"
#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"
#include "game/hud/CaptionView.h"
#include "game/settings/GameSettings.h"
#include "support/MonsterWorld.h"
#include "support/TempDir.h"

namespace {

// Ears at the origin turned by `yaw`, and the caption lines on a canvas.
struct CaptionWorld {
    // Declared before world, which is built from its path. Members are destroyed in reverse order,
    // so the directory also outlives the world.
    test::TempDir dir;
    engine::World world{{1, STILLHOUSE_CONTENT_DIR, dir.path().string()}};
    engine::Transform* ears = nullptr;
    CaptionView* view = nullptr;

    explicit CaptionWorld(float yaw = 0) {
        world.MakeCurrent();
        world.Get<engine::Localization>().SetLanguage("en");
        engine::GameObject* head = world.CreateGameObject("Head");
        head->AddComponent<engine::AudioListener>();
        head->transform().SetRotation(engine::math::Euler({0, yaw, 0}));
        ears = &head->transform();
        engine::GameObject* hud = world.CreateGameObject("HUD");
        hud->AddComponent<engine::RectTransform>();
        hud->AddComponent<engine::Canvas>();
        engine::GameObject* captions = world.CreateGameObject("Captions", &hud->transform());
        captions->AddComponent<engine::RectTransform>();
        view = captions->AddComponent<CaptionView>();
        // One frame with everything in place before a test reports its first sound.
        world.Step(1.f / 60.f);
    }
    CaptionFeed& feed() { return world.Get<CaptionFeed>(); }
    void Step(float seconds = 1.f / 60.f) {
        // Rounds to whole frames, so 3.1 s becomes 186 and the default 1/60 s becomes exactly one
        // even if the product lands just under it.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.Step(1.f / 60.f);
    }
    // Asks for activity in the hierarchy, so a line also counts as hidden when one of its parents
    // is off.
    bool Shown(int i) { return view->line(i).backdrop->gameObject().activeInHierarchy(); }
};

}  // namespace

// A sound to the left, the right, behind and ahead, with the player facing north or east: the
// arrow turns toward it (counter-clockwise on screen is to the left).
TEST(Captions, ArrowPointsFromTheListenerToTheSound) {
    struct Case {
        const char* name;
        float yaw;
        engine::Vector3 source;
        // Measured clockwise from the facing direction. Facing east (yaw 90), a source to the
        // north is on the left, hence -90.
        float degrees;  // 0 ahead, 90 right, -90 left
    };
    for (const Case& c : {Case{"left", 0, {-5, 0, 0}, -90}, Case{"right", 0, {5, 0, 0}, 90},
                          Case{"behind", 0, {0, 0, -5}, 180}, Case{"ahead", 0, {0, 1, 5}, 0},
                          Case{"facing east, north is left", 90, {0, 0, 5}, -90},
                          Case{"facing east, south is right", 90, {0, 0, -5}, 90},
                          Case{"facing east, west is behind", 90, {-5, 0, 0}, 180}}) {
        SCOPED_TRACE(c.name);
        CaptionWorld w(c.yaw);
        const float d = CaptionFeed::DirectionDegrees(*w.ears, c.source);
        // Cosine and sine are compared instead of the angles, so 180 and -180 count as the same
        // direction.
        EXPECT_NEAR(std::cos(glm::radians(d)), std::cos(glm::radians(c.degrees)), 1e-3f) << d;
        EXPECT_NEAR(std::sin(glm::radians(d)), std::sin(glm::radians(c.degrees)), 1e-3f) << d;
        w.feed().Report(CaptionCategory::Monster, Terms::CaptionMonsterVoice, c.source, 1, true);
        w.Step();
        ASSERT_TRUE(w.Shown(0));
        EXPECT_EQ(w.view->line(0).text->text, "Monster growls");
        const float turn = w.view->ArrowDegrees(0);  // on screen, counter-clockwise
        // The screen angle grows counter-clockwise, so the sign flips: a sound at -90, to the
        // left, must turn the arrow by +90.
        EXPECT_NEAR(std::cos(glm::radians(turn)), std::cos(glm::radians(-c.degrees)), 1e-3f) << turn;
        EXPECT_NEAR(std::sin(glm::radians(turn)), std::sin(glm::radians(-c.degrees)), 1e-3f) << turn;
    }
}

TEST(Captions, RepeatsCollapseFaintAndSwitchedOffSoundsStayOut) {
    CaptionWorld w;
    CaptionFeed& feed = w.feed();
    for (int i = 0; i < 3; ++i)
        feed.Report(CaptionCategory::Environment, Terms::CaptionDoor, {3, 0, 0}, 0.8f, true);
    feed.Report(CaptionCategory::Player, Terms::CaptionFootsteps, {0, 0, 0}, 0.1f, false);  // below 0.25
    w.Step();
    ASSERT_EQ(feed.count(), 1);
    EXPECT_EQ(w.view->line(0).text->text, "Door ×3");
    EXPECT_FALSE(w.Shown(1));

    // A copy: the changes take effect when Set hands it back, and the same v is changed again
    // further down.
    SettingsValues v = GameSettings::Instance().values();
    v.captionsEnvironment = false;
    v.captionThreshold = 0.05f;
    GameSettings::Instance().Set(v);
    // Each filter works alone. The trap has full strength but its category is off, while the
    // footsteps at 0.1 now pass the lowered threshold of 0.05.
    feed.Report(CaptionCategory::Environment, Terms::CaptionTrap, {3, 0, 0}, 1, true);
    feed.Report(CaptionCategory::Player, Terms::CaptionFootsteps, {0, 0, 0}, 0.1f, false);
    w.Step();
    // The door line from before the change is still alive and the footsteps join it; the trap does
    // not.
    ASSERT_EQ(feed.count(), 2);
    EXPECT_EQ(w.view->line(1).text->text, "Your footsteps");
    EXPECT_FALSE(w.view->line(1).arrow->gameObject().activeSelf()) << "the player's own sound has no arrow";

    w.Step(3.1f);  // wall time: the lines go
    EXPECT_EQ(feed.count(), 0);
    EXPECT_FALSE(w.Shown(0));

    // The master switch wins: the Monster category was never switched off here, yet its caption
    // stays hidden.
    v.captions = false;
    GameSettings::Instance().Set(v);
    feed.Report(CaptionCategory::Monster, Terms::CaptionMonsterVoice, {3, 0, 0}, 1, true);
    w.Step();
    EXPECT_FALSE(w.Shown(0));
}

// The mark comes from the monster's own hearing test: a door near a listening monster is
// heard, the same door out of its hearing is not.
TEST(Captions, ANoiseTheMonsterHeardIsMarked) {
    // One distance on each side of the hearing value of 5 set below: 3 is within it, 40 is
    // outside.
    for (float distance : {3.f, 40.f}) {
        SCOPED_TRACE(distance);
        MonsterWorld w;
        w.PlacePlayer({0, 0, -12});
        w.data->HearingSensitivity = 5;
        w.MakeMonster({0, 0, 0});
        w.Step(2);
        const engine::Vector3 door{distance, 0, 0};
        auto& feed = CaptionFeed::Instance();
        feed.Report(CaptionCategory::Environment, Terms::CaptionDoor, door, 1, true);
        // Comes after the report, so the line already exists when the monster judges the noise.
        // The count stays at 1: hearing marks a line and adds none.
        EnemyController::Instance->OnSomeNoize(door, 1, false, true);
        ASSERT_EQ(feed.count(), 1);
        EXPECT_EQ(feed.lines()[0].heard, distance < 5);
    }
}
