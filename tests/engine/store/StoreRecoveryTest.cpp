// Damaged and shared stores on real files: a bad entry costs only itself, a file cut short
// keeps what came before the cut (and never a value the cut changed), the damaged file is kept
// aside, and two games on one folder lose nothing the other saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopNotificationService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/PrefsDocument.h"
#include "engine/store/PrefsKey.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> Aside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with("prefs.json.corrupt-")) out.push_back(e.path());
    }
    return out;
}

// Twenty best times and a few settings, as the game writes them.
engine::PrefsDocument::Values Progress() {
    engine::PrefsDocument::Values v;
    for (int i = 0; i < 20; ++i)
        v["LevelTime" + std::to_string(i)] = "00:0" + std::to_string(i % 10) + ":12.5000000";
    v["Speed"] = 123456;
    v["Volume"] = 0.25f;
    return v;
}

struct Damage {
    const char* name;
    std::string text;
    std::vector<std::string> kept;     ///< keys read with their values
    std::vector<std::string> dropped;  ///< keys not read
    std::string named;                 ///< in the warning
    bool ofProgress = false;           ///< kept values are those of Progress()
};

TEST(StoreRecovery, ADamagedFileKeepsEveryEntryOutsideTheDamage) {
    const std::string whole = engine::PrefsDocument::Write(Progress());
    const std::vector<Damage> cases = {
        {"number_out_of_range",
         R"({"version": 1, "int": {"Huge": 1e400, "Speed": 3}, "string": {"LevelTime0": "00:01:00"}})",
         {"Speed", "LevelTime0"},
         {"Huge"},
         "\"Huge\" is out of range"},
        {"lone_surrogate",
         R"({"version": 1, "string": {"Name": "\ud800", "LevelTime0": "00:01:00"}, "int": {"Speed": 3}})",
         {"Speed", "LevelTime0"},
         {"Name"},
         "\"Name\" is not valid JSON text"},
        // 90 % of a real file: the float section and the early times survive the cut.
        // 90 % of a real file (sections in name order): all but the last best times survive.
        {"cut_at_90_percent",
         whole.substr(0, whole.size() * 9 / 10),
         {"Volume", "Speed", "LevelTime0", "LevelTime1"},
         {"LevelTime9"},
         "the file ends early",
         true},
        // Damage over the version (written last) is damage, not another format.
        {"version_overwritten",
         R"({"int": {"Speed": 3}, "string": {"LevelTime0": "00:01:00"}, "version": oat})",
         {"Speed", "LevelTime0"},
         {},
         "the version is unreadable (oat)"},
        {"cut_inside_a_number",
         R"({"version": 1, "int": {"Speed": 3, "Level": 123)",
         {"Speed"},
         {"Level"},
         "the file ends early"},
        {"valid_then_nul_bytes",
         whole + std::string(100000, '\0'),
         {"Speed", "Volume", "LevelTime19"},
         {},
         "100000 bytes after the end of the document are not read",
         true},
        {"valid_then_more_than_the_cap",
         whole + std::string(5 << 20, '\0'),
         {"Speed", "Volume", "LevelTime19"},
         {},
         "larger than 4.0 MB, only its start is read",
         true},
    };
    const auto expected = Progress();
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::ofstream(dir.path() / "prefs.json", std::ios::binary) << c.text;
        engine::log::CaptureSink log;
        engine::PreferenceStore store(dir.path());
        for (const std::string& key : c.kept) {
            ASSERT_TRUE(store.HasKey(key)) << key;
            if (auto it = expected.find(key); it != expected.end() && c.ofProgress) {
                if (const auto* s = std::get_if<std::string>(&it->second))
                    EXPECT_EQ(store.GetString(key), *s);
                if (const auto* i = std::get_if<int>(&it->second)) EXPECT_EQ(store.GetInt(key), *i);
            }
        }
        for (const std::string& key : c.dropped) EXPECT_FALSE(store.HasKey(key)) << key;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text.substr(0, 500);
        EXPECT_NE(log.lines()[0].text.find("the rest is read"), std::string::npos) << log.lines()[0].text;
        EXPECT_LT(log.lines()[0].text.size(), 1000u);
        // The damaged file is kept aside as it was, and the kept entries reach the disk again.
        const auto aside = Aside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);
        ASSERT_TRUE(store.Save());
        engine::PreferenceStore again(dir.path());
        for (const std::string& key : c.kept) EXPECT_TRUE(again.HasKey(key)) << key;
    }
}

TEST(StoreRecovery, TwoGamesOnOneFolderKeepBothResultsAndTheBetterTime) {
    test::TempDir dir;
    // Shorter text is a better time here: any rule the game gives.
    const auto shorter = [](const std::string& a, const std::string& b) { return a < b; };
    engine::PreferenceStore first(dir.path()), second(dir.path());
    first.KeepBetter("LevelTime", shorter);
    second.KeepBetter("LevelTime", shorter);

    first.SetString("LevelTime0", "00:01:00");
    first.SetInt("Speed", 1);
    ASSERT_TRUE(first.Save());
    second.SetString("LevelTime1", "00:02:00");  // a level the first game never played
    second.SetString("LevelTime0", "00:03:00");  // slower than the first game's
    second.SetInt("Speed", 2);                   // later: wins
    ASSERT_TRUE(second.Save());
    first.SetString("LevelTime2", "00:04:00");
    ASSERT_TRUE(first.Save());

    engine::PreferenceStore after(dir.path());
    EXPECT_EQ(after.GetString("LevelTime0"), "00:01:00");
    EXPECT_EQ(after.GetString("LevelTime1"), "00:02:00");
    EXPECT_EQ(after.GetString("LevelTime2"), "00:04:00");
    EXPECT_EQ(after.GetInt("Speed"), 2);
    // Each game now also sees what the other saved.
    EXPECT_EQ(first.GetString("LevelTime1"), "00:02:00");
}

TEST(StoreRecovery, ASymlinkedKeyIsRefusedForWhatItIs) {
    test::TempDir dir;
    const fs::path real = dir.path() / "elsewhere.key";
    std::ofstream(real) << std::string(64, 'a') << "\n";
    fs::create_symlink(real, engine::PrefsKey::File(dir.path()));
    std::string error, warning;
    EXPECT_FALSE(engine::PrefsKey::Load(dir.path(), error, warning).has_value());
    EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
    EXPECT_EQ(error.find("Too many levels"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(engine::PrefsKey::File(dir.path()))) << "left as it is";
}

TEST(StoreRecovery, EverySavedFileIsSweptOfTheTemporariesOfKilledSaves) {
    test::TempDir dir;
    const fs::path data = dir.path();
    for (const char* name : {".notifications.json.tmp-a1B2c3", ".prefs.json.tmp-zzzzzz"}) {
        std::ofstream(data / name) << "half";
    }
    std::ofstream(data / "notifications.json.tmp-keep") << "not ours";
    {
        engine::DesktopNotificationService notifications(data);
        engine::PreferenceStore store(data);
    }
    EXPECT_FALSE(fs::exists(data / ".notifications.json.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(data / ".prefs.json.tmp-zzzzzz"));
    EXPECT_TRUE(fs::exists(data / "notifications.json.tmp-keep"));
}

}  // namespace
