// The bot plays each shipped level headless from the menu, with fingers on the touch screen
// only, within a budget of game seconds; the level it completes leaves its best time, which
// unlocks the next slot, and the menu shows it. The menu's ghost mode is on, so that what is
// checked is the play of the quests whatever the monster's luck; AUTOPLAY_MONSTER=1 plays the
// same levels with the monster about (see AutoplayDangerTest for the bot's hiding).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "engine/time/TimeSpan.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/TimeFormat.h"
#include "tests/game/autoplay/BotWorld.h"

namespace {

std::uint64_t Seed() {
    const char* s = std::getenv("AUTOPLAY_SEED");
    return s ? std::strtoull(s, nullptr, 10) : 3;
}

int ShippedLevels() {
    std::ifstream in(std::string(STILLHOUSE_CONTENT_DIR) + "/assets/levels/LevelData.json");
    return static_cast<int>(nlohmann::json::parse(in).at("LevelInfo").size());
}

LevelSlotUI* SlotOf(int index) {
    MainMenu* menu = MainMenu::Instance.get();
    if (!menu || !menu->SelectorMenu || !menu->SelectorMenu->Container) return nullptr;
    for (engine::Transform* child : menu->SelectorMenu->Container->children()) {
        auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
        if (slot && slot->index() == index) return slot;
    }
    return nullptr;
}

// Game seconds the bot may take for a level, menu and panels included.
constexpr double kBudget = 400;

class BotLevel : public testing::TestWithParam<int> {};

TEST_P(BotLevel, CompletedFromTheMenuWithinItsBudget) {
    const int level = GetParam();
    if (level >= ShippedLevels()) GTEST_SKIP() << "the game has " << ShippedLevels() << " levels";
    bot::BotWorld w(Seed());
    // A player who has finished the level before it.
    if (level > 0) PlayerData::SetTimeForLevel(level - 1, engine::TimeSpan::FromSeconds(100));
    autoplay::AutoplayOptions options;
    options.levels = {level};
    options.ghostMode = std::getenv("AUTOPLAY_MONSTER") == nullptr;
    options.timeoutGameSeconds = kBudget;
    ASSERT_EQ(w.Play(options, kBudget + 10), autoplay::AutoplayResult::Completed);
    ASSERT_EQ(w.driver->records().size(), 1u);
    const autoplay::LevelRecord& record = w.driver->records().front();
    EXPECT_TRUE(record.completed);
    EXPECT_LT(record.gameSeconds, kBudget);

    const engine::TimeSpan best = PlayerData::GetTimeForLevel(level);
    EXPECT_GT(best.TotalSeconds(), 0);
    EXPECT_EQ(record.timeText, FormatMinutesSeconds(best));
    EXPECT_TRUE(record.record);

    // Back in the menu: the slot shows the time and the next one is open.
    ASSERT_TRUE(w.world->sceneManager().LoadScene("Menu"));
    for (int i = 0; i < 60; ++i) w.world->Step(1.f / 60.f);
    LevelSlotUI* slot = SlotOf(level);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->TimeText->text, FormatMinutesSeconds(best));
    if (LevelSlotUI* next = SlotOf(level + 1)) {
        EXPECT_TRUE(next->isUnlocked());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BotLevel, testing::Range(0, 7));

}  // namespace
