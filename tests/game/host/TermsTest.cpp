/*
 * Holds the text table and the term constants to each other, then checks that lookups and labels
 * use the active language. Each world that translates gets the content directory, and the language
 * is set explicitly before a text is compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"

TEST(Terms, TableAndConstantsAgree) {
    std::ifstream in(std::string(STILLHOUSE_CONTENT_DIR) + "/i18n/terms.json");
    ASSERT_TRUE(in) << "content/i18n/terms.json is missing";
    nlohmann::json doc = nlohmann::json::parse(in);
    // Sets drop repeats, so a key listed twice in All would lower the count checked below.
    std::set<std::string> inTable, inCode(Terms::All.begin(), Terms::All.end());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        inTable.insert(it.key());
        for (const char* lang : {"en", "ru"}) {
            ASSERT_TRUE(it.value().contains(lang)) << it.key() << " has no " << lang << " text";
            EXPECT_FALSE(it.value()[lang].get<std::string>().empty()) << it.key() << " " << lang;
        }
    }
    // Counted before the other lists are merged in, since the number covers All alone.
    EXPECT_EQ(inCode.size(), 92u) << "the design's keys";
    inCode.insert(Terms::Added.begin(), Terms::Added.end());
    inCode.insert(Terms::LevelDesign.begin(), Terms::LevelDesign.end());
    inCode.insert(Terms::Usability.begin(), Terms::Usability.end());
    // Equality works both ways: a table key without a constant fails just as a constant without a
    // table entry does.
    EXPECT_EQ(inTable, inCode);
}

TEST(Terms, TranslatedInTheLanguageActiveWhenShown) {
    engine::World world({1, STILLHOUSE_CONTENT_DIR, ""});
    auto& loc = world.Get<engine::Localization>();
    loc.SetLanguage("en");
    EXPECT_EQ(Terms::Get(Terms::Play), "Play");
    loc.SetLanguage("ru");
    EXPECT_EQ(Terms::Get(Terms::Play), "Играть");
    EXPECT_EQ(Terms::Get(Terms::LevelNameKey(1)), "Визит");
}

TEST(Terms, LabelTakesItsTermEachTimeItShows) {
    engine::World world({1, STILLHOUSE_CONTENT_DIR, ""});
    auto& loc = world.Get<engine::Localization>();
    loc.SetLanguage("en");
    engine::GameObject* go = world.CreateGameObject("Label");
    // Off until Term is set, because the label fetches its text on activation.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    text->text = "placeholder";
    go->AddComponent<LocalizedText>()->Term = Terms::Resume;
    go->SetActive(true);
    EXPECT_EQ(text->text, "Resume");
    go->SetActive(false);
    loc.SetLanguage("ru");
    go->SetActive(true);
    EXPECT_EQ(text->text, "Продолжить");
}
