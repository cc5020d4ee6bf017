/*
 * Checks what the game keeps between runs: levels, best times, ghost mode and the player's
 * attributes. The fixture gives each test its own directory with a World on top of it, and the
 * static preference calls work on that world's store. Restart replaces the World but keeps the
 * directory, so a value seen afterwards must have come from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Preferences.h"
#include "game/level/PlayerData.h"
#include "game/player/PlayerProfile.h"

namespace fs = std::filesystem;

namespace {
class StoredProgress : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() / ("stillhouse-progress-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted run could otherwise supply old
        // values.
        fs::remove_all(dir);
        fs::create_directories(dir);
        world = std::make_unique<engine::World>(engine::WorldOptions{1, "", dir.string()});
    }
    void TearDown() override {
        // The world goes first, as it keeps its store in the directory deleted next.
        world.reset();
        fs::remove_all(dir);
    }
    void Restart() {
        // Needed before the assignment: make_unique would otherwise build the new world while the
        // old one still lived, and it could miss what the old one writes on closing.
        world.reset();
        world = std::make_unique<engine::World>(engine::WorldOptions{1, "", dir.string()});
    }
    fs::path dir;
    std::unique_ptr<engine::World> world;
};
}  // namespace

TEST_F(StoredProgress, FreshInstallDefaults) {
    EXPECT_EQ(PlayerData::GetCurrentLevel(), 0);
    EXPECT_EQ(PlayerData::GetLevelToStart(), 0);
    EXPECT_EQ(PlayerData::GetTimeForLevel(0).TotalSeconds(), 0);
    EXPECT_FALSE(PlayerData::IsTutorialCompleted());
    EXPECT_FALSE(PlayerData::IsGhostMode());
    EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt(PlayerData::GdprKey, 0), 0);
}

TEST_F(StoredProgress, BestTimeOfFirstLevelCountsAsTutorialDone) {
    PlayerData::SetTimeForLevel(0, engine::TimeSpan::FromSeconds(205.5));
    // 205.5 s is 3 minutes and 25.5 s, stored as text with seven decimals. The tutorial has no
    // flag set here; the time of level 0 alone marks it done.
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelTime0"), "00:03:25.5000000");
    EXPECT_TRUE(PlayerData::IsTutorialCompleted());
    engine::PlayerPrefs::SetString("LevelTime1", "not a time");
    // Text that does not parse reads as zero, the same as a level without a time.
    EXPECT_EQ(PlayerData::GetTimeForLevel(1).TotalSeconds(), 0);
}

TEST_F(StoredProgress, GhostModeRoundTripSurvivesRestartAndStaysUnreadable) {
    PlayerData::SetGhostMode(true);
    EXPECT_TRUE(PlayerData::IsGhostMode());
    PlayerData::SetGhostMode(false);
    EXPECT_FALSE(PlayerData::IsGhostMode());
    // Ends on true, since false is also the default and would prove nothing after the restart.
    PlayerData::SetGhostMode(true);
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, 4);
    Restart();
    EXPECT_TRUE(PlayerData::IsGhostMode());
    EXPECT_EQ(PlayerData::GetCurrentLevel(), 4);
    std::ifstream in(dir / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    // Searches the raw file for the key names, so the keys must be hidden as well as the values.
    EXPECT_EQ(text.str().find("GhostMode"), std::string::npos);
    EXPECT_EQ(text.str().find("CurrentLevel"), std::string::npos);
}

TEST_F(StoredProgress, ProfileLevelsCapAtTwentyAndSurviveRestart) {
    auto* profile = world->CreateGameObject("profile")->AddComponent<PlayerProfile>();
    EXPECT_EQ(profile->GetAttributeModifier(PlayerAttribute::Speed), 0);
    // One call more than the cap: the 21st must leave the level at 20, both in memory and in the
    // store.
    for (int i = 0; i < 21; ++i) profile->LevelUp(PlayerAttribute::Speed);
    profile->LevelUp(PlayerAttribute::Stealth);
    profile->LevelUp(PlayerAttribute::Stealth);
    EXPECT_EQ(profile->GetAttributeLevel(PlayerAttribute::Speed), 20);
    EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("Speed"), 20);
    Restart();
    // The earlier pointer died with the old world, so a new component has to load the levels.
    profile = world->CreateGameObject("profile")->AddComponent<PlayerProfile>();
    EXPECT_EQ(profile->GetAttributeModifier(PlayerAttribute::Stealth), 2);
    EXPECT_EQ(PlayerProfile::Instance.get(), profile);
}
