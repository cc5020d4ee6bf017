#include <gtest/gtest.h>

#include <memory>

#include "game/host/DebugSystem.h"
#include "game/input/ControlView.h"
#include "game/player/Character.h"
#include "support/PlayerWorld.h"

// Two live worlds (a test beside a run, a world built while another is kept) each read their own
// singletons: a frame sees the instances of the world it runs, never the other's.
TEST(TwoWorlds, SideBySideEachFrameReadsItsOwnInstances) {
    auto a = std::make_unique<PlayerWorld>();
    PlayerWorld b;
    ASSERT_NE(a->character, nullptr);
    ASSERT_NE(b.character, nullptr);
    ASSERT_NE(a->character, b.character);

    a->Step();
    EXPECT_EQ(Character::Instance.get(), a->character);
    EXPECT_EQ(&ControlView::Instance->world(), a->world.get());
    DebugSystem::Instance().Immortal = true;
    b.Step();
    EXPECT_EQ(Character::Instance.get(), b.character);
    EXPECT_EQ(&ControlView::Instance->world(), b.world.get());
    EXPECT_FALSE(DebugSystem::Instance().Immortal);
    EXPECT_EQ(Character::Instance.in(*a->world), a->character);

    // Frames interleave.
    for (int i = 0; i < 30; ++i) {
        a->Step();
        ASSERT_EQ(Character::Instance.get(), a->character);
        b.Step();
        ASSERT_EQ(Character::Instance.get(), b.character);
    }
    a->world->MakeCurrent();
    EXPECT_TRUE(DebugSystem::Instance().Immortal);

    // Closing one leaves the other's instances whole.
    const float standing = b.character->transform().position().y;
    a.reset();
    b.Run(0.5f);
    EXPECT_EQ(Character::Instance.get(), b.character);
    EXPECT_NEAR(b.character->transform().position().y, standing, 0.01f);
}

TEST(TwoWorlds, OneAfterTheOtherTheNewWorldStartsClean) {
    Character* first = nullptr;
    {
        PlayerWorld a;
        first = a.character;
        ASSERT_NE(first, nullptr);
        DebugSystem::Instance().Immortal = true;
    }
    EXPECT_EQ(Character::Instance.get(), nullptr);  // no world runs: nothing to read
    PlayerWorld b;
    ASSERT_NE(b.character, nullptr);
    EXPECT_EQ(Character::Instance.get(), b.character);
    EXPECT_FALSE(DebugSystem::Instance().Immortal);
}
