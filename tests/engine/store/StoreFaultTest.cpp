// The store on a faulty machine: writers killed mid-save, several at once, a full disk and a
// read-only folder. Real processes, real files, real kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/EncryptedPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Preferences.h"
#include "engine/store/PrefsKey.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int Values = 200;
// Large enough that writing the document takes a noticeable part of a save, which gives a kill
// more chance to land inside it.
constexpr size_t BigSize = 128 * 1024;

// A kill loses nothing the kernel holds, so a folder in memory tests the same as one on disk
// and keeps hundreds of synced saves quick.
fs::path KillFolder() {
    std::error_code ec;
    // The error_code overload reports a missing /dev/shm as false instead of throwing, and the
    // ordinary temporary folder is used.
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// The fill letter repeats every 26 generations, so the number at the end tells them apart: 1 and
// 27 both fill with 'b' but end in "1" and "27".
std::string Big(int generation) {
    return std::string(BigSize, static_cast<char>('a' + generation % 26)) + std::to_string(generation);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts names containing ".tmp-", the mark of a save that has not finished; each match adds 1.
int Temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        n += e.path().filename().string().find(".tmp-") != std::string::npos;
    }
    return n;
}

// Saves generation after generation, each a whole set of values, until it is killed; a byte
// on `saved` (when given) after each save.
[[noreturn]] void Writer(const fs::path& dir, int writer, int saved = -1) {
    // Runs in a forked child, so it leaves through _exit: a normal exit would run the parent's
    // exit handlers and destructors of static objects in the copy.
    engine::log::SetLevel(engine::log::Level::Off);
    std::string error, warning;
    auto key = engine::PrefsKey::Load(dir, error, warning);
    if (!key) {
        ::_exit(3);
    }
    engine::PreferenceStore store(dir);
    engine::EncryptedPrefs prefs(store, *key);
    // Carries on from the generation on disk, or starts at 1 in a fresh folder, so numbers keep
    // rising across killed writers and a lost save shows as a smaller number.
    for (int g = store.GetInt("Generation") + 1;; ++g) {
        store.SetInt("Generation", g);
        store.SetInt("Writer", writer);
        for (int i = 0; i < Values; ++i) {
            store.SetInt("Value" + std::to_string(i), g);
        }
        // Everything in one save carries the same g, plain and sealed alike, so any mixture found
        // later means that a save was not applied as a whole.
        store.SetString("Big", Big(g));
        prefs.SetInt("Sealed", g);
        if (!store.Save()) {
            ::_exit(4);
        }
        // Sent only after Save has returned true, so a reader holding n bytes knows that n
        // generations were completed.
        if (saved >= 0) {
            (void)::write(saved, "s", 1);
        }
    }
}

// How long one writer's save takes here, microseconds: kills are spread over about two.
int SaveMicroseconds(const fs::path& dir) {
    // The child writes one byte per save and the parent times three of them after the first: 6000
    // microseconds for three gives 2000. The generations saved here stay in the folder, and later
    // writers continue from them.
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Never returns, so the child cannot fall through into the parent's half of the function.
        Writer(dir, 1, fds[1]);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a writer that dies makes the reads return at once
    // instead of blocking for good.
    char c;
    (void)::read(fds[0], &c, 1);  // the first includes the start
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        (void)::read(fds[0], &c, 1);
    }
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count() /
        3;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    // The floor of 100 keeps the callers' range of delays from shrinking to nothing on a very fast
    // folder.
    return static_cast<int>(std::max<long long>(us, 100));
}

// The child leaves through _exit, so it never returns into the test and the destructors of the
// copied frames do not run; a TempDir among them would delete the folder the parent still uses.
// The caller must wait for the returned pid.
pid_t Start(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        std::fflush(nullptr);
        ::_exit(0);
    }
    return pid;
}

// What the next start of the game finds: every value of one generation, nothing damaged, no
// temporary file left once the store is open. Returns the generation.
int CheckWhole(const fs::path& dir, int& writer) {
    // Opens the folder through a full World, as a game would, so leftovers are cleared and the
    // document is loaded before the checks. The caller must have stopped all writers first. writer
    // receives the id stored with the generation, or 0 when nothing was saved.
    engine::log::CaptureSink log;
    engine::World world{engine::WorldOptions{1, "", dir.string()}};
    world.MakeCurrent();
    engine::PreferenceStore& store = world.Get<engine::Preferences>().store();
    // The streamed text is evaluated only when the check fails, and then the log holds at least
    // one line, so front() is valid.
    EXPECT_FALSE(log.Contains("damaged")) << log.lines().front().text;
    EXPECT_EQ(Temporaries(dir), 0) << "a temporary file outlived the next open";
    const int g = store.GetInt("Generation");
    writer = store.GetInt("Writer");
    // 0 means that no save was ever completed, and then no other value may be there either.
    if (g == 0) {
        EXPECT_FALSE(store.HasKey("Big"));
        return 0;
    }
    for (int i = 0; i < Values; ++i) {
        if (store.GetInt("Value" + std::to_string(i), -1) != g) {
            ADD_FAILURE() << "value " << i << " is not of generation " << g;
            // One report is enough; a torn document could otherwise give up to 200.
            break;
        }
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 128 KiB.
    EXPECT_TRUE(store.GetString("Big") == Big(g)) << "the large string is not of generation " << g;
    EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("Sealed", -1), g);
    // 64 hex digits and a newline make 65 bytes; a half-written key would be shorter.
    EXPECT_EQ(ReadFile(dir / "prefs.key").size(), 65u) << "the key file is not one whole key";
    return g;
}

TEST(StoreFaults, SavesKilledAtRandomLeaveOneWholeGenerationThatNeverGoesBack) {
    test::TempDir dir(KillFolder());
    // The fixed seed repeats the sequence of delays, though where each kill lands still depends on
    // scheduling.
    std::mt19937 random(12345);
    const int saveUs = SaveMicroseconds(dir.path());
    // For a save of 2000 microseconds the kill falls 0 to 4000 after the first one, which spreads
    // it over about two saves.
    std::uniform_int_distribution<int> delayUs(0, 2 * saveUs);
    int last = 0, midSave = 0, advanced = 0, writer = 0, survived = 0;
    constexpr int Rounds = 200;
    for (int round = 0; round < Rounds && !::testing::Test::HasFailure(); ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = Start([&] {
            ::close(fds[0]);
            Writer(dir.path(), 1, fds[1]);
        });
        ::close(fds[1]);
        // Past its start-up, the writer is killed somewhere in the saves that follow.
        char c;
        (void)::read(fds[0], &c, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        // Only the kill may end the writer. An exit status of 3 means it got no key, 4 that a save
        // failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << WEXITSTATUS(status);
        // Must be counted before CheckWhole, because opening the store removes the temporary
        // files.
        midSave += Temporaries(dir.path()) > 0;
        const int g = CheckWhole(dir.path(), writer);
        // Strictly greater, because the byte read above proves that this round's writer finished
        // at least one save before it was killed.
        EXPECT_GT(g, last) << "round " << round << ": the save before the kill is lost, or went back";
        advanced += g > last;
        last = g;
        survived += !::testing::Test::HasFailure();
    }
    std::printf(
        "kill rounds survived: %d of %d (%d killed mid-save, last generation %d, a save takes %d us)\n",
        survived, Rounds, midSave, last, saveUs);
}

TEST(StoreFaults, TwoWritersKilledAtRandomLeaveOneWholeDocumentAndOneKey) {
    std::mt19937 random(777);
    // Up to 15 ms before the first kill and up to a quarter of that, 3.75 ms, before the second,
    // so one writer often dies while the other is still saving.
    std::uniform_int_distribution<int> delayUs(0, 15000);
    for (int round = 0; round < 40 && !::testing::Test::HasFailure(); ++round) {
        test::TempDir dir(KillFolder());  // fresh: both also race to make the key
        const pid_t a = Start([&] { Writer(dir.path(), 1); });
        const pid_t b = Start([&] { Writer(dir.path(), 2); });
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(a, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random) / 4));
        ::kill(b, SIGKILL);
        ::waitpid(a, nullptr, 0);
        ::waitpid(b, nullptr, 0);
        int writer = 0;
        const int g = CheckWhole(dir.path(), writer);
        // Generation 0 is allowed: unlike the test above, nothing waits for a first save, so both
        // writers may die before completing one.
        if (g > 0) {
            EXPECT_TRUE(writer == 1 || writer == 2);
        }
    }
}

TEST(StoreFaults, TwoGamesSavingAtOnceLoseNoResultOfEither) {
    test::TempDir dir(KillFolder());
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // Both games are open before either saves; each then finishes its own levels, one save
    // each, while the other does the same.
    const auto game = [&](int who) {
        // Each game opens its store while the folder is still empty. A save that wrote out only
        // its own memory would therefore erase the other game's levels.
        engine::log::SetLevel(engine::log::Level::Off);
        engine::PreferenceStore store(dir.path());
        ::close(go[1]);
        // Blocks until every write end of the pipe is closed, which is why each child closes its
        // own copy first; otherwise the end would never come.
        char c;
        (void)::read(go[0], &c, 1);
        for (int level = 0; level < 60; ++level) {
            store.SetString("LevelTime" + std::to_string(who) + "_" + std::to_string(level), "00:01:00");
            // Both games write this name and either value may win; only the level times, whose
            // names carry the game's number, must all survive.
            store.SetInt("CurrentLevel", level);
            if (!store.Save()) {
                ::_exit(4);
            }
        }
        ::_exit(0);
    };
    const pid_t a = Start([&] { game(1); });
    const pid_t b = Start([&] { game(2); });
    ::close(go[0]);
    // Gives both children time to open their stores and reach the read. The pipe then releases
    // them together.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(go[1]);  // both read the end at once
    for (pid_t p : {a, b}) {
        int status = 0;
        ::waitpid(p, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    engine::PreferenceStore after(dir.path());
    int lost = 0;
    for (int who : {1, 2}) {
        for (int level = 0; level < 60; ++level) {
            // Covers 2 games of 60 levels, 120 names in all, each of which was saved by a game
            // that reported success.
            lost += !after.HasKey("LevelTime" + std::to_string(who) + "_" + std::to_string(level));
        }
    }
    EXPECT_EQ(lost, 0);
}

TEST(StoreFaults, GamesStartedAtOnceOnAFreshFolderShareOneKeyAndOneDocument) {
    for (int round = 0; round < 10 && !::testing::Test::HasFailure(); ++round) {
        test::TempDir dir;
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> games;
        for (int i = 0; i < 6; ++i) {
            games.push_back(Start([&, i] {
                engine::log::SetLevel(engine::log::Level::Off);
                ::close(go[1]);
                char c;
                (void)::read(go[0], &c, 1);  // all start together when the pipe closes
                // Built only after the release, so making the key file and opening the document
                // are part of the race.
                engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
                world.MakeCurrent();
                engine::EncryptedPlayerPrefs::SetInt("gdpr", 1);
                engine::PlayerPrefs::SetInt("Instance", i);
                // Reading the sealed value back after the save also catches a game that went on
                // with a different key from the one it sealed with.
                if (!engine::PlayerPrefs::Save() || engine::EncryptedPlayerPrefs::GetInt("gdpr") != 1) {
                    ::_exit(5);
                }
            }));
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : games) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed to start or save";
        }
        // One key, read back by all: the sealed value any of them saved opens with it.
        EXPECT_EQ(ReadFile(dir.path() / "prefs.key").size(), 65u);
        engine::log::CaptureSink log;
        engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
        world.MakeCurrent();
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("gdpr", 0), 1);
        // Any of the six numbers will do, since it depends on who saved last; -1 would mean that
        // none was kept.
        EXPECT_GE(engine::PlayerPrefs::GetInt("Instance", -1), 0);
        EXPECT_EQ(log.lines().size(), 0u) << log.lines().front().text;
        EXPECT_EQ(Temporaries(dir.path()), 0);
    }
}

// Runs `scenario` in a child with a private mount namespace and a small tmpfs at `dir`; the
// child's own test failures print there and fail the test here. Skips where the machine does
// not allow it.
constexpr int NoTmpfs = 77;

// The scenario's checks run in the child, whose failures the parent's gtest cannot see, so they
// come back as the exit status: 0 for passed, 1 for failed, and NoTmpfs when the mount could not
// be set up. The files made in the tmpfs are visible only in the child.
void WithSmallTmpfs(const fs::path& dir, const std::function<void()>& scenario) {
    const pid_t pid = Start([&] {
        // A mount namespace alone needs privilege. Without it, a user namespace is made along with
        // it, in which the child has the rights to mount.
        if (::unshare(CLONE_NEWNS) != 0) {
            // Read before unshare: inside the new user namespace these calls give the overflow ids
            // until the maps are written.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                ::_exit(NoTmpfs);
            }
            // The kernel lets an unprivileged process write gid_map only after setgroups is
            // denied, so this line must come before it.
            std::ofstream("/proc/self/setgroups") << "deny";
            // The fields are inside id, outside id and count: "0 1000 1" makes user 1000 appear as
            // root in the namespace.
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Private first: the mount must never show outside this child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
            ::_exit(NoTmpfs);
        }
        scenario();
        std::fflush(nullptr);  // the child's failure messages
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The skip is raised in the parent, where gtest records it; in the child it would be lost.
    if (WIFEXITED(status) && WEXITSTATUS(status) == NoTmpfs) {
        GTEST_SKIP() << "this machine allows no private tmpfs (no mount namespace): skipped";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scenario failed (see above)";
}

TEST(StoreFaults, AFullDiskKeepsTheLastGoodFileAndTheGamePlaysOn) {
    test::TempDir dir;
    WithSmallTmpfs(dir.path(), [&] {
        // The game's data gets a folder of its own, so the file that fills the disk lies beside it
        // and not in it.
        const fs::path data = dir.path() / "stillhouse";
        {
            engine::World world{engine::WorldOptions{1, "", data.string()}};
            world.MakeCurrent();
            engine::EncryptedPlayerPrefs::SetInt("CurrentLevel", 2);
            engine::PlayerPrefs::SetString("LevelTime0", "00:01:00");
            ASSERT_TRUE(engine::PlayerPrefs::Save());
        }
        // Taken after the first world has ended, so it includes anything written at shutdown.
        const std::string good = ReadFile(data / "prefs.json");
        {
            std::ofstream fill(dir.path() / "fill", std::ios::binary);
            const std::string block(4096, 'x');
            // The stream turns false at the first write that finds no room in the 256 KiB mount,
            // which ends the loop.
            while (fill.write(block.data(), block.size())) {
            }
        }
        {
            engine::log::CaptureSink log;
            engine::World world{engine::WorldOptions{1, "", data.string()}};
            world.MakeCurrent();
            EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel"), 2);
            engine::EncryptedPlayerPrefs::SetInt("CurrentLevel", 3);
            // Adds 64 KiB to the document, far more than the filled mount has left, so the save
            // has to fail.
            engine::PlayerPrefs::SetString("Big", std::string(64 * 1024, 'b'));
            EXPECT_FALSE(engine::PlayerPrefs::Save());
            EXPECT_TRUE(log.Contains("not saved")) << "no warning";
            // The world must keep stepping after a failed save, and the new value must outlive
            // those frames in memory.
            for (int i = 0; i < 10; ++i) {
                world.Step(1.f / 60.f);
            }
            EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel"), 3) << "play goes on in memory";
            EXPECT_EQ(ReadFile(data / "prefs.json"), good);
            EXPECT_EQ(Temporaries(data), 0);
            // Space again: the next save goes through.
            fs::remove(dir.path() / "fill");
            EXPECT_TRUE(engine::PlayerPrefs::Save());
        }
        // Read by a separate store, so the value that failed to save earlier is now shown to be on
        // disk.
        EXPECT_EQ(engine::PreferenceStore(data).GetString("Big").size(), 64u * 1024);

        // A fresh folder on a full disk: no key can be made, and none half made.
        const fs::path fresh = dir.path() / "fresh";
        // Made while there is still room, so that what fails later is the key and not its folder.
        fs::create_directory(fresh);
        {
            std::ofstream fill(dir.path() / "fill", std::ios::binary);
            const std::string block(512, 'x');
            while (fill.write(block.data(), block.size())) {
            }
        }
        engine::log::CaptureSink log;
        engine::World world{engine::WorldOptions{1, "", fresh.string()}};
        world.MakeCurrent();
        EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("gdpr", 0), 0);
        EXPECT_TRUE(log.Contains("encrypted values unavailable"));
        EXPECT_FALSE(fs::exists(fresh / "prefs.key"));
        EXPECT_EQ(Temporaries(fresh), 0);
    });
}

TEST(StoreFaults, AReadOnlyFolderKeepsTheLastGoodFileAndTheGamePlaysOn) {
    test::TempDir dir;
    // A read-only mount stops root too, which plain permission bits would not, and the child may
    // well be root in its namespace.
    WithSmallTmpfs(dir.path(), [&] {
        {
            engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
            world.MakeCurrent();
            engine::EncryptedPlayerPrefs::SetInt("CurrentLevel", 2);
            ASSERT_TRUE(engine::PlayerPrefs::Save());
        }
        const std::string good = ReadFile(dir.path() / "prefs.json");
        // The first world has to be closed by now: the kernel refuses to remount read-only while a
        // file there is open for writing.
        ASSERT_EQ(::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        {
            engine::log::CaptureSink log;
            engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
            world.MakeCurrent();
            EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel"), 2);
            engine::EncryptedPlayerPrefs::SetInt("CurrentLevel", 5);
            EXPECT_FALSE(engine::PlayerPrefs::Save());
            EXPECT_TRUE(log.Contains("not saved")) << "no warning";
            // The system's own text for the error must reach the log, so that the cause can be
            // told from a full disk.
            EXPECT_TRUE(log.Contains("Read-only file system")) << log.lines().back().text;
            world.Step(1.f / 60.f);
            EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt("CurrentLevel"), 5);
            // A level saves several times: the same cause is one warning, not one per save.
            for (int i = 0; i < 9; ++i) {
                // A new name each time leaves the store something to write, so every one of these
                // saves is a real attempt.
                engine::PlayerPrefs::SetString("LevelTime" + std::to_string(i), "00:01:00");
                EXPECT_FALSE(engine::PlayerPrefs::Save());
            }
            int warnings = 0;
            for (const auto& line : log.lines()) warnings += line.text.find("not saved") != std::string::npos;
            // Ten saves have failed by now, one before the loop and nine in it.
            EXPECT_EQ(warnings, 1);
        }  // the save as the world ends fails the same way, quietly for the player
        // Compared after the world has ended, so the attempt made at shutdown is covered as well.
        EXPECT_EQ(ReadFile(dir.path() / "prefs.json"), good);
    });
}

}  // namespace
