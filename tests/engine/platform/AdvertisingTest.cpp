/*
 * Takes one banner from the world's advertising service through its life, from initialising the
 * service to destroying the banner, and checks that a load request leaves it unloaded while its
 * size and position read back as asked.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Advertising.h"

namespace {

TEST(Advertising, DesktopBannerStaysEmpty) {
    engine::World world;
    auto& ads = world.Get<engine::Advertising>();
    ads.service().Initialize("app-id");
    auto banner =
        ads.service().CreateBanner("unit-id", engine::BannerSize::Standard, engine::BannerPosition::Top);
    ASSERT_NE(banner, nullptr);
    banner->LoadAd({});
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(banner->size(), engine::BannerSize::Standard);
    EXPECT_EQ(banner->position(), engine::BannerPosition::Top);
    banner->Destroy();
}

}  // namespace
