/*
 * Checks that the desktop notification schedule lives in a file and outlasts the service object
 * that wrote it. Opening another service on the same directory stands for a restart, and a
 * hand-moved clock stands for time passing. Damaged files must be set aside with their content
 * intact, while the service carries on with an empty list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopNotificationService.h"
#include "engine/platform/Notifications.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::system_clock;

// The returned function reads this object's current time through its pointer, so moving the clock
// also affects services already open. The clock must stay in place and outlive them.
struct FakeWallClock {
    system_clock::time_point now = system_clock::time_point(1'700'000'000s);
    engine::DesktopNotificationService::Clock fn() {
        return [this] { return now; };
    }
};

// Whole hours convert implicitly to floating-point seconds, so 24h arrives as 86400.0.
engine::NotificationRequest Reminder(std::string text, std::chrono::duration<double> delay) {
    return {"Still House", std::move(text), delay, "icon_small", "icon_large", {0, 0.6f, 1, 1}};
}

struct NotificationsTest : ::testing::Test {
    test::TempDir dir;
    FakeWallClock clock;
    engine::DesktopNotificationService Open() {
        return engine::DesktopNotificationService(dir.path(), clock.fn());
    }
};

TEST_F(NotificationsTest, ScheduleSurvivesARestartAndPastEntriesLeave) {
    {
        // Scheduled out of order on purpose, so the order read back can't simply be the order of
        // insertion. The block ends this service before the next one opens the file.
        auto service = Open();
        service.Schedule(Reminder("seven", 7 * 24h));
        service.Schedule(Reminder("one", 24h));
        service.Schedule(Reminder("два", 48h));
    }
    auto restarted = Open();
    auto pending = restarted.Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].text, "one");  // soonest first
    EXPECT_EQ(pending[1].text, "два");
    EXPECT_EQ(pending[2].text, "seven");
    EXPECT_EQ(pending[0].title, "Still House");
    EXPECT_EQ(pending[0].smallIcon, "icon_small");
    EXPECT_EQ(pending[0].largeIcon, "icon_large");
    EXPECT_EQ(pending[0].tint, (engine::Color{0, 0.6f, 1, 1}));
    EXPECT_EQ(pending[0].fireTime, clock.now + 24h);

    // The extra second puts the clock clearly past the first fire time, leaving the 48-hour and
    // seven-day entries.
    clock.now += 24h + 1s;  // the one-day reminder has been delivered
    auto later = Open();
    pending = later.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "два");
    // The delivered entry left the file too, and ids stay unique after a restart.
    auto again = Open();
    EXPECT_EQ(again.Pending().size(), 2u);
    const int id = again.Schedule(Reminder("new", 1h));
    for (const auto& n : pending) EXPECT_NE(n.id, id);
}

// Without the cancel, the second start would add to the first one's entries and leave six.
TEST_F(NotificationsTest, CancelAllThenRenewLeavesExactlyTheNewSchedule) {
    for (int start = 0; start < 2; ++start) {
        auto service = Open();
        service.CancelAll();
        service.Schedule(Reminder("1", 24h));
        service.Schedule(Reminder("2", 48h));
        service.Schedule(Reminder("7", 168h));
        clock.now += 3h;  // the second start is a few hours later
    }
    auto pending = Open().Pending();
    ASSERT_EQ(pending.size(), 3u);
    // The clock moves after both passes, so it now stands 6h past the beginning. The second start
    // was at 3h, and its first reminder is due at 27h, which is 6h - 3h + 24h.
    EXPECT_EQ(pending[0].fireTime, clock.now - 3h + 24h);  // timed from the second start
    auto service = Open();
    service.CancelAll();
    EXPECT_TRUE(Open().Pending().empty());
}

TEST_F(NotificationsTest, UnreadableScheduleIsKeptAsideAndTheListStartsEmpty) {
    // Three kinds of damage: JSON cut off midway, valid JSON of the wrong shape, and an entry that
    // has only an id.
    for (const char* bad :
         {"{\"version\":1,\"pending\":[", "[]", "{\"version\":1,\"nextId\":1,\"pending\":[{\"id\":1}]}"}) {
        SCOPED_TRACE(bad);
        // Empties the directory so that the count of set-aside files starts from zero for each
        // case.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the service reads it.
        std::ofstream(dir.path() / "notifications.json") << bad;
        // Must exist before the service opens, or a message logged during opening would be missed.
        engine::log::CaptureSink log;
        auto service = Open();
        EXPECT_TRUE(service.Pending().empty());
        EXPECT_TRUE(log.Contains("the schedule starts empty"));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("notifications.json.corrupt-")) {
                ++aside;
                std::ifstream in(e.path());
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bad);
            }
        EXPECT_EQ(aside, 1);
    }
}

TEST(NotificationsSystem, KeepsTheScheduleInTheWorldsDataDirectory) {
    test::TempDir dir;
    engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
    world.Get<engine::Notifications>().Schedule(Reminder("x", 24h));
    // The world is still alive here, so the file has to be written by the time Schedule returns,
    // not at shutdown.
    EXPECT_TRUE(fs::exists(dir.path() / "notifications.json"));
    EXPECT_EQ(world.Get<engine::Notifications>().Pending().size(), 1u);
}

}  // namespace
