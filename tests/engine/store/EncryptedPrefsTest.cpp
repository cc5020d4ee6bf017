/*
 * Exercises sealed integer preferences, from the key file up to the static facade, on real files
 * in a temporary folder. Many tests write values in one session, save, then open another on the
 * same folder, so what they read has passed through prefs.json and the key. Damage is done through
 * the plain store underneath or straight on the files. A sealed value that cannot be opened must
 * read as the caller's default, with a log message giving the cause. The fixture clears the
 * environment's key setting, which would otherwise take the place of the key file.
 */
#include "engine/store/EncryptedPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Preferences.h"
#include "engine/store/PrefsKey.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a check that some text is
// absent would also pass on a missing file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets or clears the key setting for one test and puts back what was there.
class ScopedKeySetting {
  public:
    // A null value means "unset for this scope". The old value is copied into a string first,
    // because setenv and unsetenv may invalidate the pointer getenv returned.
    explicit ScopedKeySetting(const char* value) {
        if (const char* old = std::getenv(Name)) _old = old;
        if (value)
            ::setenv(Name, value, 1);
        else
            ::unsetenv(Name);
    }
    ~ScopedKeySetting() {
        if (_old)
            ::setenv(Name, _old->c_str(), 1);
        else
            ::unsetenv(Name);
    }

  private:
    static constexpr const char* Name = "STILLHOUSE_PREFS_KEY";
    // Empty when the variable was not set at all, which the destructor must tell apart from a
    // variable set to an empty string.
    std::optional<std::string> _old;
};

// The setting is declared first, so it is cleared before anything else in the fixture exists and
// restored after the folder is gone. A test may nest another ScopedKeySetting; scopes unwind in
// reverse, so each puts back what it found.
struct EncryptedPrefsTest : ::testing::Test {
    ScopedKeySetting noSetting{nullptr};
    test::TempDir dir;

    // The first call in a folder makes prefs.key and later calls read it back, so sessions of one
    // test share a key unless the test changes the file or the setting.
    engine::PrefsKey LoadKey() {
        std::string error, warning;
        auto key = engine::PrefsKey::Load(dir.path(), error, warning);
        EXPECT_TRUE(key) << error;
        return *key;
    }
    // A store and wrapper as a fresh start of the game would make them.
    struct Session {
        // The store must be declared before prefs, which is constructed from it.
        engine::PreferenceStore store;
        engine::EncryptedPrefs prefs;
        Session(const fs::path& d, const engine::PrefsKey& k) : store(d), prefs(store, k) {}
    };
    std::unique_ptr<Session> Start() { return std::make_unique<Session>(dir.path(), LoadKey()); }

    // Rewrites the stored text under the hashed name of `key`.
    void Rewrite(const std::string& key, const std::function<void(std::string&)>& edit) {
        // Works through a session of its own and saves before returning, so the edit is on disk
        // for the next Start(). The stored name comes out the same in both sessions because both
        // load the same key.
        auto s = Start();
        const std::string name = s->prefs.StoredName(key);
        std::string text = s->store.GetString(name);
        edit(text);
        s->store.SetString(name, text);
        ASSERT_TRUE(s->store.Save());
    }
};

TEST_F(EncryptedPrefsTest, RoundTripKeepsNoPlainNameOrValueOnDisk) {
    {
        auto s = Start();
        s->prefs.SetInt("CurrentLevel", 1234567);
        s->prefs.SetInt("GhostMode", 1);
        s->prefs.SetInt("Perception", -20);
        s->store.SetString("LevelTime0", "00:02:00");  // plain values sit beside them
        ASSERT_TRUE(s->store.Save());
    }
    auto s = Start();
    EXPECT_EQ(s->prefs.GetInt("CurrentLevel"), 1234567);
    EXPECT_EQ(s->prefs.GetInt("GhostMode"), 1);
    EXPECT_EQ(s->prefs.GetInt("Perception"), -20);
    // A name that was never set gives the caller's default.
    EXPECT_EQ(s->prefs.GetInt("LevelToStart", 9), 9);
    EXPECT_TRUE(s->prefs.HasKey("GhostMode"));
    s->prefs.DeleteKey("GhostMode");
    EXPECT_FALSE(s->prefs.HasKey("GhostMode"));

    const std::string doc = ReadFile(dir.path() / "prefs.json");
    for (const char* plain : {"CurrentLevel", "GhostMode", "Perception", "1234567", "-20"})
        EXPECT_EQ(doc.find(plain), std::string::npos) << plain << " is readable in\n" << doc;
    // Also proves that the document was really read: on an empty string the searches above would
    // all pass.
    EXPECT_NE(doc.find("LevelTime0"), std::string::npos);
}

TEST_F(EncryptedPrefsTest, SameValueTwiceGivesDifferentTextButAnUnchangedWriteIsNoChange) {
    auto s = Start();
    s->prefs.SetInt("a", 5);
    s->prefs.SetInt("b", 5);
    const auto name = [&](const char* k) { return s->store.GetString(s->prefs.StoredName(k)); };
    EXPECT_NE(name("a"), name("b"));  // random nonce
    // Saving leaves the store with no pending change, so the dirty() check below reflects only the
    // repeated SetInt.
    ASSERT_TRUE(s->store.Save());
    const std::string before = name("a");
    s->prefs.SetInt("a", 5);
    EXPECT_FALSE(s->store.dirty());
    // Sealing 5 again would have drawn a new nonce and changed the text, so equal text shows the
    // write was skipped.
    EXPECT_EQ(name("a"), before);
}

TEST_F(EncryptedPrefsTest, KeyFileIsMadeOwnerOnlyOnFirstUseAndKept) {
    const fs::path file = dir.path() / "prefs.key";
    EXPECT_FALSE(fs::exists(file));
    const std::string first = LoadKey().ToHex();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(file), first + "\n");
    EXPECT_EQ(LoadKey().ToHex(), first);

    ::chmod(file.c_str(), 0644);
    // The loosened file is still accepted: Load returns the key, tightens the mode and reports
    // that through the warning rather than the error.
    std::string error, warning;
    ASSERT_TRUE(engine::PrefsKey::Load(dir.path(), error, warning));
    EXPECT_NE(warning.find("now owner-only"), std::string::npos);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(EncryptedPrefsTest, ValuesThatDoNotOpenReadAsTheDefaultWithOneWarning) {
    {
        auto s = Start();
        s->prefs.SetInt("gdpr", 1);
        s->prefs.SetInt("Speed", 7);
        ASSERT_TRUE(s->store.Save());
    }
    // Each entry edits the stored text in place. The first picks 'B' where the middle character is
    // 'A' and 'A' otherwise, so the text is certain to change.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> tamperings = {
        {"one character changed",
         [](std::string& t) { t[t.size() / 2] = t[t.size() / 2] == 'A' ? 'B' : 'A'; }},
        {"cut short", [](std::string& t) { t.resize(t.size() - 4); }},
        {"replaced by a plain number", [](std::string& t) { t = "1"; }},
        {"not base64", [](std::string& t) { t = "1:!!!!"; }},
        {"empty", [](std::string& t) { t.clear(); }},
    };
    for (const auto& tampering : tamperings) {
        // Not a structured binding: clang 14 cannot capture one in a lambda.
        const auto& edit = tampering.second;
        SCOPED_TRACE(tampering.first);
        std::string original;
        // Keeps the intact text so that the end of the loop can put it back; otherwise the next
        // tampering would start from an already damaged value.
        Rewrite("gdpr", [&](std::string& t) {
            original = t;
            edit(t);
        });
        engine::log::CaptureSink log;
        auto s = Start();
        // -1 was never stored, so it can only be the default. The second read must give it again
        // without a second warning.
        EXPECT_EQ(s->prefs.GetInt("gdpr", -1), -1);
        EXPECT_EQ(s->prefs.GetInt("gdpr", -1), -1);
        EXPECT_EQ(log.Count("\"gdpr\" does not open"), 1);
        EXPECT_EQ(s->prefs.GetInt("Speed"), 7) << "an untouched value must still open";
        Rewrite("gdpr", [&](std::string& t) { t = original; });
    }
}

TEST_F(EncryptedPrefsTest, ARepeatedReadSeesChangesMadeMeanwhile) {
    auto s = Start();
    s->prefs.SetInt("Speed", 7);
    EXPECT_EQ(s->prefs.GetInt("Speed"), 7);
    EXPECT_EQ(s->prefs.GetInt("Speed"), 7);
    s->prefs.SetInt("Speed", 8);
    EXPECT_EQ(s->prefs.GetInt("Speed"), 8);
    const std::string name = s->prefs.StoredName("Speed");
    std::string text = s->store.GetString(name);
    // Changed through the plain store, behind the wrapper's back: a wrapper that answered from an
    // earlier read without looking at the stored text would still return 8.
    text[text.size() - 3] = text[text.size() - 3] == 'A' ? 'B' : 'A';
    s->store.SetString(name, text);
    EXPECT_EQ(s->prefs.GetInt("Speed", -1), -1);
    s->store.DeleteKey(name);
    EXPECT_EQ(s->prefs.GetInt("Speed", -2), -2);
}

// The stored text is undamaged and sealed with the right key; only its place is wrong. This keeps
// one setting's sealed 1 from being copied over another's 0.
TEST_F(EncryptedPrefsTest, AValueMovedUnderAnotherNameDoesNotOpen) {
    {
        auto s = Start();
        s->prefs.SetInt("GhostMode", 0);
        s->prefs.SetInt("gdpr", 1);
        // Copy the sealed "gdpr" = 1 over "GhostMode".
        s->store.SetString(s->prefs.StoredName("GhostMode"), s->store.GetString(s->prefs.StoredName("gdpr")));
        ASSERT_TRUE(s->store.Save());
    }
    engine::log::CaptureSink log;
    auto s = Start();
    // Had the moved value opened, this would read 1.
    EXPECT_EQ(s->prefs.GetInt("GhostMode", 0), 0);
    EXPECT_TRUE(log.Contains("belongs to another key"));
}

TEST_F(EncryptedPrefsTest, AnotherKeyReadsDefaults) {
    {
        auto s = Start();
        s->prefs.SetInt("CurrentLevel", 4);
        ASSERT_TRUE(s->store.Save());
    }
    // A different key file, as after copying prefs.json to another machine.
    std::ofstream(dir.path() / "prefs.key", std::ios::trunc) << engine::PrefsKey::Random().ToHex() << "\n";
    auto s = Start();
    // The callback keeps the last name it is given, which is the right one because the first
    // session stored a single value.
    const std::string oldName = [&] {
        std::string found;
        s->store.ForEachKey([&](const std::string& k) { found = k; });
        return found;
    }();
    EXPECT_FALSE(s->prefs.HasKey("CurrentLevel")) << "names differ under another key";
    // Even addressed by its stored name, the value does not open under the other key.
    engine::log::CaptureSink log;
    engine::EncryptedPrefs other(s->store, LoadKey());
    // Puts the old text where the new key looks for it, so the lookup succeeds and the refusal
    // must come from opening the value.
    s->store.SetString(other.StoredName("CurrentLevel"), s->store.GetString(oldName));
    EXPECT_EQ(other.GetInt("CurrentLevel", 0), 0);
    EXPECT_TRUE(log.Contains("sealed with another key"));
}

TEST_F(EncryptedPrefsTest, TheSettingGivesTheKeyAndNoKeyFileIsMade) {
    const std::string hex = engine::PrefsKey::Random().ToHex();
    {
        ScopedKeySetting setting(hex.c_str());
        auto s = Start();
        s->prefs.SetInt("Stealth", 12);
        ASSERT_TRUE(s->store.Save());
        EXPECT_EQ(Start()->prefs.GetInt("Stealth"), 12);
    }
    // Must come before the next Start(), which runs with the setting cleared again and so makes a
    // key file.
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.key"));
    EXPECT_EQ(Start()->prefs.GetInt("Stealth", -1), -1) << "opened without the setting's key";

    ScopedKeySetting malformed("not-a-key");
    std::string error, warning;
    // A malformed setting is not fatal: Load still returns a key and names the setting in the
    // warning.
    EXPECT_TRUE(engine::PrefsKey::Load(dir.path(), error, warning));
    EXPECT_NE(warning.find("STILLHOUSE_PREFS_KEY is not 64 hex digits"), std::string::npos);
}

TEST_F(EncryptedPrefsTest, ADamagedKeyFileIsKeptAndEncryptedValuesReadDefaults) {
    std::ofstream(dir.path() / "prefs.key") << "garbage\n";
    {
        engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
        world.MakeCurrent();
        engine::log::CaptureSink log;
        engine::EncryptedPlayerPrefs::SetInt("gdpr", 1);
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("gdpr", 0), 0);
        EXPECT_FALSE(engine::EncryptedPlayerPrefs::HasKey("gdpr"));
        // Three calls on the facade, one message: the set is dropped, the get gives its default
        // and HasKey says no.
        EXPECT_EQ(log.Count("encrypted values unavailable"), 1);
    }
    // The file is not replaced by a new key, since whatever is left of the old one may still be
    // wanted.
    EXPECT_EQ(ReadFile(dir.path() / "prefs.key"), "garbage\n");
}

TEST_F(EncryptedPrefsTest, AKeyFileThatIsNotAFileIsAnErrorAndLeftAlone) {
    const fs::path file = dir.path() / "prefs.key";
    fs::create_directory(file);
    ::chmod(file.c_str(), 0755);
    // The pipe is made under another name here and takes the key's name only after the directory
    // case is done.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    std::string error, warning;
    EXPECT_FALSE(engine::PrefsKey::Load(dir.path(), error, warning));
    EXPECT_NE(error.find("prefs.key is not a regular file"), std::string::npos) << error;
    EXPECT_EQ(warning, "") << "no word of loose permissions on what is no key file";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    // A pipe under the key's name does not hang the start.
    fs::remove(file);
    fs::rename(dir.path() / "pipe", file);
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    EXPECT_FALSE(engine::PrefsKey::Load(dir.path(), error, warning));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(EncryptedPrefsTest, AMissingKeyFileIsReportedAndSealedValuesWaitForIt) {
    const fs::path keyFile = dir.path() / "prefs.key";
    // One run of the game: the world lives only for the body. The bodies never call Save, yet
    // later runs read their values, so the end of the world has to write them out.
    auto play = [&](const std::function<void()>& body) {
        engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
        world.MakeCurrent();
        body();
    };
    play([] {
        engine::EncryptedPlayerPrefs::SetInt("CurrentLevel", 4);
        engine::EncryptedPlayerPrefs::SetInt("Speed", 7);
        engine::PlayerPrefs::SetString("LevelTime0", "00:01:00");
    });
    const std::string oldKey = ReadFile(keyFile);
    fs::remove(keyFile);

    engine::log::CaptureSink log;
    play([] {
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel", 0), 0);
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("Speed", 0), 0);
        engine::EncryptedPlayerPrefs::SetInt("gdpr", 1);
    });
    // The count of 2 covers CurrentLevel and Speed; LevelTime0 is stored plain and needs no key.
    // Both failed reads and the new write add no further lines.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(
        log.lines()[0].text.find("prefs.key is missing, and 2 stored values sealed with it cannot be opened"),
        std::string::npos)
        << log.lines()[0].text;
    EXPECT_NE(ReadFile(keyFile), oldKey) << "a new key for new values";
    play([] { EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("gdpr", 0), 1); });
    // The old values still cannot be opened in this later run, but a key file exists again, so
    // nothing more is reported.
    EXPECT_EQ(log.lines().size(), 1u) << "said once";

    // Putting the old key back brings the progress back.
    std::ofstream(keyFile, std::ios::trunc) << oldKey;
    // Shows that the run without the key left the old sealed values in the document instead of
    // dropping or overwriting them.
    play([] {
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel", 0), 4);
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("Speed", 0), 7);
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelTime0"), "00:01:00");
    });
}

TEST_F(EncryptedPrefsTest, FacadeStoresThroughTheWorldsDataDirectory) {
    {
        engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
        world.MakeCurrent();
        engine::EncryptedPlayerPrefs::SetInt("tutorial_completed", 1);
    }
    // The first world has ended without an explicit Save, so this one can only find the value on
    // disk.
    engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
    world.MakeCurrent();
    EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("tutorial_completed"), 1);
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.key"));
}

}  // namespace
