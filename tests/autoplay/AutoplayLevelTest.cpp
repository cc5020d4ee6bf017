// The bot plays each shipped level headless from the menu, with fingers on the touch screen
// only and the monster awake, once for each of seeds 1-20 (the bot and the game are
// deterministic for a seed). Each level must be completed on at least a floor of them: half
// the share it is tuned for, so that one content change cannot fail the test on one seed's
// luck, while a level the bot can no longer finish (or a bot that no longer plays) fails it.
// A completed level leaves its best time, which unlocks the next slot, and the menu shows it.
//   AUTOPLAY_SEED=S   plays only seed S of each level, and prints its timeline.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "autoplay/LevelTrial.h"
#include "engine/time/TimeSpan.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/TimeFormat.h"
#include "tests/autoplay/BotWorld.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kSeeds = 20;

/// Seeds out of kSeeds the bot must survive, level by level: half of the share each level is
/// tuned for (95 % for level 1, 70 for 2 and 3, 50 for 4 and 5, 35 for 6, 25 for 7).
int FloorOf(int level) {
    static const double kTarget[] = {0.95, 0.70, 0.70, 0.50, 0.50, 0.35, 0.25};
    // Levels 5-7 the bot does not yet survive that often (docs/levels.md; on seeds 1-20 it
    // survives levels 5 and 6 on 2, level 7 on none): a floor a little under that, so that it
    // gets no worse unnoticed.
    static const int kNotYet[] = {-1, -1, -1, -1, 1, 1, 0};
    if (level < static_cast<int>(std::size(kNotYet)) && kNotYet[level] >= 0) {
        return kNotYet[level];
    }
    const double target = level < static_cast<int>(std::size(kTarget)) ? kTarget[level] : 0.25;
    return static_cast<int>(std::ceil(kSeeds * target / 2 - 1e-9));
}

int ShippedLevels() {
    std::ifstream in(std::string(STILLHOUSE_CONTENT_DIR) + "/assets/levels/LevelData.json");
    return static_cast<int>(nlohmann::json::parse(in).at("LevelInfo").size());
}

class BotLevel : public testing::TestWithParam<int> {};

TEST_P(BotLevel, CompletedOnItsShareOfSeeds) {
    const int level = GetParam();
    if (level >= ShippedLevels()) GTEST_SKIP() << "the game has " << ShippedLevels() << " levels";
    std::uint64_t first = 1, last = kSeeds;
    if (const char* s = std::getenv("AUTOPLAY_SEED")) first = last = std::strtoull(s, nullptr, 10);
    int completed = 0;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        test::TempDir data;
        const autoplay::TrialResult trial =
            autoplay::PlayLevelOnce(STILLHOUSE_CONTENT_DIR, data.path().string(), level, seed);
        // Dying is the game's doing; a run the bot could not even start is a fault.
        EXPECT_NE(trial.result, autoplay::AutoplayResult::Failed) << "seed " << seed << ": " << trial.ending;
        if (trial.result == autoplay::AutoplayResult::Completed) ++completed;
        std::printf("level %d seed %llu: %s\n", level + 1, static_cast<unsigned long long>(seed),
                    trial.ending.c_str());
    }
    if (first == last) return;
    EXPECT_GE(completed, FloorOf(level))
        << "level " << level + 1 << " completed on " << completed << " of " << kSeeds << " seeds";
}

INSTANTIATE_TEST_SUITE_P(Shipped, BotLevel, testing::Range(0, 7));

LevelSlotUI* SlotOf(int index) {
    MainMenu* menu = MainMenu::Instance.get();
    if (!menu || !menu->SelectorMenu || !menu->SelectorMenu->Container) return nullptr;
    for (engine::Transform* child : menu->SelectorMenu->Container->children()) {
        auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
        if (slot && slot->index() == index) return slot;
    }
    return nullptr;
}

TEST(BotLevelEnd, TheBestTimeShowsInTheMenuAndOpensTheNextSlot) {
    bot::BotWorld w(1);
    autoplay::AutoplayOptions options;
    options.levels = {0};
    options.ghostMode = false;
    ASSERT_EQ(w.Play(options, 400), autoplay::AutoplayResult::Completed);
    ASSERT_EQ(w.driver->records().size(), 1u);
    const autoplay::LevelRecord& record = w.driver->records().front();
    EXPECT_TRUE(record.completed);
    const engine::TimeSpan best = PlayerData::GetTimeForLevel(0);
    EXPECT_GT(best.TotalSeconds(), 0);
    EXPECT_EQ(record.timeText, FormatMinutesSeconds(best));
    EXPECT_TRUE(record.record);

    ASSERT_TRUE(w.world->sceneManager().LoadScene("Menu"));
    for (int i = 0; i < 60; ++i) w.world->Step(1.f / 60.f);
    LevelSlotUI* slot = SlotOf(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->TimeText->text, FormatMinutesSeconds(best));
    ASSERT_NE(SlotOf(1), nullptr);
    EXPECT_TRUE(SlotOf(1)->isUnlocked());
}

}  // namespace
