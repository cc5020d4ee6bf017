/*
 * Tests the plain preference store on real files, and the world's preferences that save through
 * it. Values are set in memory, reach prefs.json on Save, and are checked by opening a second
 * store on the same directory. Damaged documents are moved aside unchanged while the entries that
 * can be read are kept; a document that cannot be read at all stays where it is. The last tests
 * cover when a world saves by itself and which world the facade writes to.
 */
#include "engine/store/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Preferences.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns bare file names, sorted because directory iteration has no fixed order. Names starting
// with a dot are included, so a leftover temporary file shows up.
std::vector<fs::path> Listing(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PreferenceStore, RoundTripAcrossANewStoreOnRealFiles) {
    test::TempDir dir;
    {
        engine::PreferenceStore store(dir.path());
        store.SetInt("CurrentLevel", 3);
        // The smallest int is the edge a parser misses if it reads the digits first and negates
        // them afterwards.
        store.SetInt("Lowest", std::numeric_limits<int>::min());
        store.SetFloat("Volume", 0.1f);
        store.SetString("LevelTime0", "00:03:25.5000000");
        store.SetString("Имя", "Игрок");
        store.SetInt("Replaced", 5);
        // Setting text under a name that held an int drops the int, which the reopened store
        // confirms below by returning the default -1.
        store.SetString("Replaced", "now text");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
        EXPECT_FALSE(fs::exists(store.file())) << "written before Save";
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.dirty());
    }
    // Only the document: the temporary file was renamed, not left behind.
    EXPECT_EQ(Listing(dir.path()), std::vector<fs::path>{"prefs.json"});
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "prefs.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    engine::PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(again.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(again.GetString("LevelTime0"), "00:03:25.5000000");
    EXPECT_EQ(again.GetString("Имя"), "Игрок");
    EXPECT_EQ(again.GetString("Replaced"), "now text");
    EXPECT_EQ(again.GetInt("Replaced", -1), -1) << "a key holds one value of one type";
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetInt("Missing", 7), 7);
    // CurrentLevel holds the int 3. Asking for a float does not convert it but returns the default
    // 2.5.
    EXPECT_EQ(again.GetFloat("CurrentLevel", 2.5f), 2.5f);

    again.DeleteAll();
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(engine::PreferenceStore(dir.path()).HasKey("CurrentLevel"));
}

TEST(PreferenceStore, ReadsTheDocumentFormat) {
    test::TempDir dir;
    // Works on a copy, since the save below would otherwise rewrite the fixture itself.
    fs::copy_file(fs::path(STILLHOUSE_FIXTURES_DIR) / "store/prefs-v1.json", dir.path() / "prefs.json");
    engine::PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("Answer"), 42);
    EXPECT_EQ(store.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Volume"), 0.75f);
    EXPECT_EQ(store.GetString("LevelTime0"), "00:03:25.5000000");
    EXPECT_EQ(store.GetString("Имя"), "Игрок");
    // Saving what was read writes the same document back.
    store.SetInt("Answer", 41);
    store.SetInt("Answer", 42);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(dir.path() / "prefs.json"),
              ReadFile(fs::path(STILLHOUSE_FIXTURES_DIR) / "store/prefs-v1.json"));
}

TEST(PreferenceStore, DamagedDocumentIsKeptAsideAndTheStoreStartsEmpty) {
    // Nothing usable is left in any of these. The out-of-range case, 3000000000, is above the
    // largest int, 2147483647, and 1e300 is above the largest float, about 3.4e38.
    const std::vector<std::string> damaged = {
        "{\"version\": 1, \"int\": {\"a\": 1",                                // cut short
        "",                                                                   // empty
        "[1, 2]",                                                             // not an object
        "{\"int\": {\"a\": 1}}",                                              // no version
        "{\"version\": 2, \"int\": {}}",                                      // a later format
        "{\"version\": 1, \"int\": {\"a\": \"x\"}}",                          // wrong type
        "{\"version\": 1, \"int\": {\"a\": 1.5}}",                            // not an integer
        "{\"version\": 1, \"int\": {\"a\": 3000000000}}",                     // out of range
        "{\"version\": 1, \"int\": {\"a\": 1}, \"string\": {\"a\": \"b\"}}",  // one key twice
        "{\"version\": 1, \"bool\": {\"a\": true}}",                          // unknown section
        "{\"version\": 1, \"int\": {\"a\": 1, \"a\": 2}}",                    // a name given twice
        "{\"version\": 1, \"int\": {}, \"int\": {\"a\": 1}}",                 // a section given twice
        "{\"version\": 1, \"float\": {\"a\": 1e300}}",                        // beyond a float
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        std::ofstream(dir.path() / "prefs.json", std::ios::binary) << text;
        engine::log::CaptureSink log;
        engine::PreferenceStore store(dir.path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(log.Contains("is damaged")) << "no warning";
        auto files = Listing(dir.path());
        // One file in the listing means the document was renamed: no prefs.json remains, and no
        // second copy was made.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files[0].string().starts_with("prefs.json.corrupt-")) << files[0];
        EXPECT_EQ(ReadFile(dir.path() / files[0]), text) << "the damaged document changed";

        // The store stays usable after the damage, and its save creates a new prefs.json beside
        // the kept copy.
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("fresh"), 1);
        EXPECT_EQ(ReadFile(dir.path() / files[0]), text) << "the damaged document was overwritten";
    }
}

TEST(PreferenceStore, BadEntriesAreNamedAndEveryGoodOneIsKept) {
    test::TempDir dir;
    // One document mixes good and bad entries in each typed section. CurrentLevel is valid in both
    // places on its own but is dropped from both, because a name may appear only once across the
    // sections. Huge is 2^64 - 1, far beyond an int.
    const std::string text = R"({"version": 1,
        "int": {"CurrentLevel": 3, "Broken": "x", "Twice": 1, "Twice": 2, "Huge": 18446744073709551615},
        "float": {"Volume": 0.5, "Text": "loud"},
        "string": {"LevelTime0": "00:01:00", "Number": 5, "CurrentLevel": "again"},
        "colour": {"x": 1}})";
    std::ofstream(dir.path() / "prefs.json", std::ios::binary) << text;
    engine::log::CaptureSink log;
    {
        engine::PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
        EXPECT_EQ(store.GetString("LevelTime0"), "00:01:00");
        for (const char* bad : {"Broken", "Twice", "Huge", "Text", "Number", "CurrentLevel", "x"}) {
            EXPECT_FALSE(store.HasKey(bad)) << bad;
        }
        // All the problems of one document are gathered into a single log line, so each name is
        // searched for in that same line.
        ASSERT_EQ(log.lines().size(), 1u);
        for (const char* named :
             {"\"Broken\" is not an integer", "\"Twice\" appears twice", "\"Huge\" is out of range",
              "\"Text\" is not a number", "\"Number\" is not a string", "\"CurrentLevel\" appears twice",
              "unknown section \"colour\"", "the rest is read"}) {
            EXPECT_NE(log.lines()[0].text.find(named), std::string::npos) << named << "\n"
                                                                          << log.lines()[0].text;
        }
        // The damaged file is kept aside as it was; the good entries reach the disk again.
        auto files = Listing(dir.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(ReadFile(dir.path() / files[0]), text);
        // Dirty straight after loading, without any Set call. Otherwise the good entries would
        // exist only in the copy set aside until something else changed.
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.Save());
    }
    engine::PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(again.GetString("LevelTime0"), "00:01:00");
    // The sink has been listening since before the first store, so a count still at 1 means that
    // reopening logged nothing.
    EXPECT_EQ(log.lines().size(), 1u) << "the rewritten document is whole";
}

TEST(PreferenceStore, OpeningSweepsTemporaryFilesOfKilledSavesOnly) {
    test::TempDir dir;
    const fs::path d = dir.path();
    // Only the first three are swept: a leading dot, prefs.json or prefs.key, and six characters
    // after the dash. The others differ by a seventh character, another base name or a missing
    // dot, and the last matches but is locked.
    for (const char* name : {".prefs.json.tmp-a1B2c3", ".prefs.json.tmp-zzzzzz", ".prefs.key.tmp-Q9w8E7",
                             ".prefs.json.tmp-longer1", ".notes.tmp-abcdef", "prefs.json.tmp-abcdef",
                             ".prefs.json.tmp-live00"}) {
        std::ofstream(d / name) << "partial";
    }
    // A writer still at work holds the lock on its temporary file.
    const int live = ::open((d / ".prefs.json.tmp-live00").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // A flock belongs to the open file description, so it also blocks a second open of the file
    // within this same process.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    {
        engine::World world{engine::WorldOptions{1, "", d.string()}};
        // Asking the world for its preferences is what opens the data directory and starts the
        // sweep.
        world.Get<engine::Preferences>();
    }
    ::close(live);
    // The lock was held until the world had ended, so the live file is still here although its
    // name matches the pattern.
    EXPECT_EQ(Listing(d), (std::vector<fs::path>{".notes.tmp-abcdef", ".prefs.json.tmp-live00",
                                                 ".prefs.json.tmp-longer1", "prefs.json.tmp-abcdef"}));
}

TEST(PreferenceStore, AnEarlierCopyAsideIsNeverReplaced) {
    test::TempDir dir;
    for (const char* text : {"first damage", "second damage"}) {
        std::ofstream(dir.path() / "prefs.json") << text;
        // Opening the store is enough to move the bad document aside, which frees the name for the
        // next round.
        engine::PreferenceStore store(dir.path());
    }
    std::set<std::string> kept;
    for (const auto& f : Listing(dir.path())) kept.insert(ReadFile(dir.path() / f));
    // Compares contents rather than names. If the second copy had replaced the first, only one
    // text would be left.
    EXPECT_EQ(kept, (std::set<std::string>{"first damage", "second damage"}));
}

TEST(PreferenceStore, AFileThatCannotBeReadIsLeftAlone) {
    test::TempDir dir;
    // A directory under the document's name makes the read itself fail, which is handled
    // differently from text that was read and found damaged.
    fs::create_directory(dir.path() / "prefs.json");  // cannot be read as a document
    std::ofstream(dir.path() / "prefs.json" / "keep") << "x";
    engine::log::CaptureSink log;
    engine::PreferenceStore store(dir.path());
    store.SetInt("a", 1);
    // Saving has to fail rather than put a new document over something that was never read.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("not saved"));
    // The inner file still at its old path shows that the directory was neither moved aside nor
    // removed.
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.json" / "keep"));
}

TEST(PreferenceStore, ValuesJsonCannotHoldAreRefusedAndSavingGoesOn) {
    test::TempDir dir;
    engine::PreferenceStore store(dir.path());
    engine::log::CaptureSink log;
    store.SetFloat("f", 1.f);
    // JSON has no form for NaN or infinity. The refused write leaves the earlier 1 in place
    // instead of clearing it.
    store.SetFloat("f", std::nanf(""));
    store.SetFloat("g", std::numeric_limits<float>::infinity());
    // These bytes are not valid UTF-8, and the next line uses a lone lead byte as the name, so
    // both names and values are covered.
    store.SetString("s", "\xff\xfe");
    store.SetString("\xc3", "x");
    // One message for each refused write: NaN, infinity, the bad text and the bad name.
    EXPECT_EQ(log.Count("not"), 4);
    EXPECT_EQ(store.GetFloat("f"), 1.f);
    EXPECT_FALSE(store.HasKey("g"));
    EXPECT_FALSE(store.HasKey("s"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetFloat("f"), 1.f);
}

TEST(Preferences, SavedOnSceneLoadAndWhenTheWorldEnds) {
    test::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    {
        engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
        world.MakeCurrent();
        world.sceneManager().RegisterScene("Next",
                                           [](engine::World&, engine::Scene&, std::string&) { return true; });
        engine::PlayerPrefs::SetInt("LevelToStart", 2);
        // Setting a value only changes memory, so the file found after the scene load must come
        // from that load.
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(world.sceneManager().LoadScene("Next"));
        // Reads through a separate store while the world is still alive, which rules out the save
        // at its end.
        EXPECT_EQ(engine::PreferenceStore(dir.path()).GetInt("LevelToStart"), 2);

        engine::PlayerPrefs::SetString("LevelTime0", "00:01:00");
        world.Step(1.f / 60.f);
    }
    // The value was set after the scene load and never saved explicitly. The file is read once the
    // world is gone.
    EXPECT_EQ(engine::PreferenceStore(dir.path()).GetString("LevelTime0"), "00:01:00");
}

TEST(Preferences, FacadeResolvesToTheCurrentWorld) {
    test::TempDir a, b;
    engine::World first{engine::WorldOptions{1, "", a.path().string()}};
    engine::World second{engine::WorldOptions{1, "", b.path().string()}};
    first.MakeCurrent();
    engine::PlayerPrefs::SetInt("x", 1);
    second.MakeCurrent();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("x"));
    engine::PlayerPrefs::SetFloat("y", 2.f);
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    // The first world still holds x unsaved and would write it when it ends, so this check has to
    // run while both worlds are alive.
    EXPECT_FALSE(fs::exists(a.path() / "prefs.json"));
    EXPECT_EQ(engine::PreferenceStore(b.path()).GetFloat("y"), 2.f);
}

}  // namespace
