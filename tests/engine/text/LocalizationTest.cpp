/*
 * Checks how a term key becomes text on screen: which language is chosen, what is shown when a
 * text is missing, and how a broken table is reported. The language depends on environment
 * variables, so the tests that rely on it pin them with ScopedLocale before they create a World.
 * Fixture tests start in English with a loaded table, while the others build their own world or
 * parse tables directly. A CaptureSink counts the warnings, since logging once instead of at each
 * lookup is part of what is tested.
 */
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

const std::string Fixtures = std::string(STILLHOUSE_FIXTURES_DIR) + "/text/";

// Sets the locale variables for one test and puts back what was there.
class ScopedLocale {
  public:
    // Null removes a variable and "" sets it to empty. The two are kept apart because the tests
    // need both.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    ~ScopedLocale() {
        // A variable that was unset before is removed again, not left behind as an empty one.
        for (auto& [name, value] : _old) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

  private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv runs, since that call may invalidate the pointer
        // getenv returned. The name is kept as a bare pointer, so it must outlive this object; the
        // callers pass literals.
        _old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> _old;
};

// The order of the members matters: the locale is set before the world exists, and `l10n` refers
// into the world. Destruction runs backwards, so the locale is restored last.
struct LocalizationTest : ::testing::Test {
    ScopedLocale english{nullptr, nullptr, "en_US.UTF-8"};
    engine::World world;
    engine::Localization& l10n = world.Get<engine::Localization>();
    void SetUp() override { ASSERT_TRUE(l10n.LoadTerms(Fixtures + "terms.json")); }
};

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheKeyWarningOncePerKey) {
    l10n.SetLanguage("ru");
    engine::log::CaptureSink log;
    struct Case {
        const char* key;
        const char* text;
        const char* warning;  // null: no warning
    };
    const Case cases[] = {
        {"#play", "Играть", nullptr},
        {"back", "Назад", nullptr},  // keys without '#' look up alike
        {"16023", "Уровень 16023", nullptr},
        {"#only_ru", "Только по-русски", nullptr},
        {"#only_en", "Only English", "term \"#only_en\" has no text in \"ru\"; English is shown"},
        {"#nowhere", "#nowhere", "term \"#nowhere\" is not in the terms; its key is shown"},
    };
    // Each key is looked up three times, yet its warning may be logged only once.
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(l10n.Translate(c.key), c.text);
        }
    }
    for (const auto& c : cases) {
        if (c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1) << c.warning;
        }
    }
    // Two lines in all also proves that the keys without an expected warning logged nothing.
    EXPECT_EQ(log.lines().size(), 2u);

    l10n.SetLanguage("en");
    log.Clear();
    // English is the last language tried, so a term with only a Russian text falls through to its
    // key. The second lookup must not warn again.
    EXPECT_EQ(l10n.Translate("#only_ru"), "#only_ru");
    EXPECT_EQ(l10n.Translate("#only_ru"), "#only_ru");
    EXPECT_EQ(log.Count("term \"#only_ru\" has no text in \"en\" nor in English"), 1);
}

TEST_F(LocalizationTest, ALanguageChangeShowsAtTheNextLookup) {
    // Term is static and finds its table through the current world, so this world has to be made
    // current first.
    world.MakeCurrent();
    EXPECT_EQ(engine::Localization::Term("#play"), "Play");
    l10n.SetLanguage("ru_RU.UTF-8");
    EXPECT_EQ(l10n.language(), "ru");
    EXPECT_EQ(engine::Localization::Term("#play"), "Играть");
    // Case, region and separator are all dropped: "EN-gb" becomes "en", just as "ru_RU.UTF-8"
    // became "ru".
    l10n.SetLanguage("EN-gb");
    EXPECT_EQ(engine::Localization::Term("#play"), "Play");
}

TEST_F(LocalizationTest, ALanguageTheTableLacksShowsEnglishWithOneWarning) {
    engine::log::CaptureSink log;
    l10n.SetLanguage("de");
    EXPECT_EQ(l10n.Translate("#play"), "Play");
    EXPECT_EQ(l10n.Translate("back"), "Back");
    // A missing language is reported once as a whole, not once for each key: two lookups, one
    // line.
    EXPECT_EQ(log.Count("no texts in language \"de\""), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(LocalizationLanguage, SettingThenLocaleThenEnglish) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* setting;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "", "ru"},
        {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", "", "ru"},  // LC_ALL beats LANG
        {nullptr, "ru_RU", "en_US", "", "ru"},
        {"", nullptr, "ru_RU", "", "ru"},  // empty means unset
        {nullptr, nullptr, "C", "", "en"},
        {nullptr, nullptr, "POSIX", "", "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, "ru_RU.UTF-8", "en", "en"},       // the setting beats the locale
        {nullptr, nullptr, "ru_RU.UTF-8", "../../x", "ru"},  // not a language: the locale decides
        {nullptr, nullptr, "de_DE@euro", "", "de"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " / " + c.setting);
        // Has to come before the world, so that Localization sees this locale whenever it reads
        // it.
        ScopedLocale locale(c.lcAll, c.lcMessages, c.lang);
        engine::World world;
        auto& l10n = world.Get<engine::Localization>();
        l10n.SetLanguage(c.setting);
        EXPECT_EQ(l10n.language(), c.expected);
    }
}

TEST(LocalizationTerms, ABadTableGivesAClearMessageAndKeysAsTexts) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"#play\": {\"en\": \"Play\"\n", "terms.json:3: "},
        {"[\"#play\"]", "terms.json:1: the terms must be one JSON object of term keys, not an array"},
        {"{\n\"#a\": {\"en\": \"A\"},\n\"#play\": \"Play\"\n}",
         "terms.json:3: term \"#play\" must map language codes"},
        {"{\n\"#play\": {\"en\": null}\n}",
         "terms.json:2: term \"#play\": the \"en\" text is null, not a string"},
        {"{\n\"#play\": {\"en\": \"A\"},\n\"#play\": {\"en\": \"B\"}\n}",
         "terms.json:3: term \"#play\" appears twice"},
        {"{\"#play\": {\"en\": \"A\", \"en\": \"B\"}}", "term \"#play\": language \"en\" appears twice"},
        {"{\"\": {\"en\": \"A\"}}", "a term key is empty"},
        {"{\n\"#play\": {\"en\": \"A\"},\n\"#n\": 1e999}", "terms.json:3: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::TermTable table;
        std::string error;
        EXPECT_FALSE(table.Parse(c.text, "terms.json", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A failed parse keeps nothing, not even good terms ahead of the bad one, such as "#a" in
        // the third case.
        EXPECT_EQ(table.size(), 0u);
    }

    engine::World world;
    auto& l10n = world.Get<engine::Localization>();
    engine::log::CaptureSink log;
    EXPECT_FALSE(l10n.LoadTerms(Fixtures + "terms-bad-text.json"));
    EXPECT_TRUE(
        log.Contains("terms-bad-text.json:5: term \"#back\": the \"ru\" text is a number, not a string"));
    EXPECT_EQ(l10n.Translate("#play"), "#play");
    EXPECT_FALSE(l10n.LoadTerms(Fixtures + "no-such-terms.json"));
    EXPECT_TRUE(log.Contains("no-such-terms.json: cannot open"));
    EXPECT_EQ(l10n.Translate("#play"), "#play");
}

TEST(LocalizationTerms, ReadFromTheContentDirectoryOnFirstUse) {
    // No test code calls LoadTerms here; the first Translate has to find the table, and the
    // Russian text shows that the locale was followed too.
    ScopedLocale locale(nullptr, nullptr, "ru_RU.UTF-8");
    // A content root whose i18n/terms.json is the fixture table.
    engine::World world{engine::WorldOptions{1, std::string(STILLHOUSE_FIXTURES_DIR) + "/text/content", ""}};
    EXPECT_EQ(world.Get<engine::Localization>().Translate("#play"), "Играть");
}

}  // namespace
