/*
 * Exercises the reminders, the ghost-mode toggle, the banner, the links and the consent panel in
 * worlds built over the shipped content. The fixture's folder outlives the worlds opened on it, so
 * a test plays a restart by ending one world and making another, which opens on what the first one
 * stored. Components added in code need a Step before their effects can be checked. Consent adds
 * the Menu scene to this and presses its buttons through their click events.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/DesktopAdService.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Notifications.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/GameSetup.h"
#include "game/host/Run.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/services/BannerAds.h"
#include "game/services/GdprPanel.h"
#include "game/services/GhostToggle.h"
#include "game/services/LinkSettings.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

struct ServicesTest : ::testing::Test {
    // gtest builds a new fixture for each test, so stored state passes between the worlds of one
    // test but not on to the next test.
    test::TempDir dataDir;

    std::unique_ptr<engine::World> MakeWorld() {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        auto world = std::make_unique<engine::World>(
            engine::WorldOptions{3, STILLHOUSE_CONTENT_DIR, dataDir.path().string()});
        std::string error;
        // ASSERT_TRUE returns without a value and would not compile in a function that returns a
        // world, so a failed preparation is recorded and the world is still handed back.
        EXPECT_TRUE(engine::PrepareWorld(*world, error)) << error;
        world->MakeCurrent();
        return world;
    }
    static void Step(engine::World& world, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.f / 60.f);
        }
    }
};

TEST_F(ServicesTest, EachStartLeavesExactlyTheThreeRemindersTimedFromIt) {
    std::chrono::system_clock::time_point secondStart;
    for (int start = 0; start < 2; ++start) {
        auto world = MakeWorld();
        // Overwritten on each pass, so after the loop it holds the second start's time, against
        // which the due times are measured.
        secondStart = std::chrono::system_clock::now();
        world->CreateGameObject("Run")->AddComponent<::Run>();
        Step(*world);
        auto pending = world->Get<engine::Notifications>().Pending();
        ASSERT_EQ(pending.size(), 3u) << "start " << start;
    }
    // The schedule survives in the data folder; the second start pushed every reminder back.
    auto world = MakeWorld();
    auto pending = world->Get<engine::Notifications>().Pending();
    ASSERT_EQ(pending.size(), 3u);
    // One, two and seven days, with the reminders expected in order of due time; the one-minute
    // tolerance covers the gap between reading the clock and Run scheduling them.
    const std::chrono::hours days[] = {24h, 48h, 168h};
    for (size_t i = 0; i < 3; ++i) {
        auto due = secondStart + days[i];
        EXPECT_LT(std::chrono::abs(pending[i].fireTime - due), 1min) << i;
        EXPECT_FLOAT_EQ(pending[i].tint.g, 0.6f);
        EXPECT_FLOAT_EQ(pending[i].tint.b, 1.0f);
        EXPECT_FALSE(pending[i].title.empty());
    }
    EXPECT_NE(pending[0].text, pending[2].text);
}

TEST_F(ServicesTest, GhostToggleShowsTheStoredModeAndStoresEachChange) {
    auto world = MakeWorld();
    PlayerData::SetGhostMode(true);
    engine::GameObject* go = world->CreateGameObject("Ghost");
    auto* toggle = go->AddComponent<engine::Toggle>();
    // The opposite of the stored mode, set without a notification, so the on state seen after the
    // step must come from GhostToggle.
    toggle->SetIsOnWithoutNotify(false);
    go->AddComponent<GhostToggle>();
    Step(*world);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(PlayerData::IsGhostMode());

    toggle->SetIsOn(false);
    EXPECT_FALSE(PlayerData::IsGhostMode());
    toggle->SetIsOn(true);
    EXPECT_TRUE(PlayerData::IsGhostMode());
}

TEST_F(ServicesTest, OneBannerAtTheTopPerVisitGoneWithItsScene) {
    auto world = MakeWorld();
    // The cast is unchecked, so it is valid only while the world's advertising service is a
    // DesktopAdService.
    auto& ads = static_cast<engine::DesktopAdService&>(world->Get<engine::Advertising>().service());
    for (int visit = 0; visit < 3; ++visit) {
        engine::GameObject* go = world->CreateGameObject("Banner");
        auto* banner = go->AddComponent<BannerAds>();
        Step(*world);
        ASSERT_NE(banner->bannerView(), nullptr);
        EXPECT_EQ(banner->bannerView()->position(), engine::BannerPosition::Top);
        EXPECT_EQ(banner->bannerView()->size(), engine::BannerSize::Standard);
        // A banner left over from the visit before would make this two.
        EXPECT_EQ(ads.liveBanners(), 1);
        world->Destroy(go);
        Step(*world);
        EXPECT_EQ(ads.liveBanners(), 0);
    }
}

TEST_F(ServicesTest, LinkSettingsComeFromContentAndAreWebAddresses) {
    auto world = MakeWorld();
    auto links = LinkSettings::Of(*world);
    for (const std::string* url :
         {&links->privacyPolicyUrl, &links->termsOfUseUrl, &links->firstVideoUrl, &links->secondVideoUrl,
          &links->channelByNameUrl, &links->channelByIdUrl}) {
        // A search by rfind from position 0 can match only at the very start, so this is a prefix
        // test; any other address gives npos.
        EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
    }
}

}  // namespace

namespace {

struct Consent : ServicesTest {
    std::unique_ptr<engine::World> OpenMenu() {
        auto world = MakeWorld();
        // The Unix command true does nothing and succeeds, so a pressed link starts no browser.
        world->Get<engine::LinkOpener>().SetOpenerCommand({"true"});
        std::string error;
        EXPECT_TRUE(engine::PrepareWorldAndLoad(*world, "Menu", error)) << error;
        Step(*world, 5);
        return world;
    }
};

TEST_F(Consent, AFirstStartAsksForConsentAndTheNextGoesStraightToTheMenu) {
    {
        auto world = OpenMenu();
        GdprPanel* panel = world->FindObjectOfType<GdprPanel>(true);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->gameObject().activeSelf());
        MainMenu* menu = MainMenu::Instance.get();
        ASSERT_NE(menu, nullptr);
        // These 240 frames are more than the 190 in which the second start below shows the whole
        // menu, so an alpha of 0 means waiting, not a fade still to come.
        Step(*world, 60 * 4);
        EXPECT_EQ(menu->Group->alpha, 0) << "the menu waits for the consent";

        panel->PrivacyPolicyButton->onClick.Invoke();
        panel->TermsOfUseButton->onClick.Invoke();
        Step(*world, 30);
        EXPECT_TRUE(panel->gameObject().activeSelf()) << "links leave the panel in place";

        panel->AcceptButton->onClick.Invoke();
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt(PlayerData::GdprKey, 0), 1);
        Step(*world, 60 * 2 + 10);
        EXPECT_FALSE(panel->gameObject().activeSelf());
        EXPECT_NEAR(menu->Group->alpha, 1, 1e-3);
        // The link presses went through the opener, so it is waited for while its world still
        // exists.
        world->Get<engine::LinkOpener>().WaitForOpeners();
    }
    auto world = OpenMenu();
    // The argument true includes inactive objects, without which the hidden panel would not be
    // found.
    GdprPanel* panel = world->FindObjectOfType<GdprPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    Step(*world, 60 * 3 + 10);
    EXPECT_NEAR(MainMenu::Instance->Group->alpha, 1, 1e-3);
}

}  // namespace
