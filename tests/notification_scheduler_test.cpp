// The local notification scheduler: requests persisted in prefs, delivered at a later launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "log_capture.h"
#include "platform/storage/PrefsStorage.h"
#include "prefs_test_util.h"

namespace {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr double kStart = 1.7e9;  // a fixed wall clock for the first launch

struct ScopedWallClock {
    explicit ScopedWallClock(double start) : now(start) {
        Application::SetWallClock([this] { return now; });
    }
    ~ScopedWallClock() { Application::SetWallClock({}); }
    double now;
};

TEST(NotificationScheduler, SchedulesAreListedInTimeOrderAndDeliveredWhenDue) {
    ScopedMemoryPrefs prefs;
    ScopedWallClock clock(kStart);
    NotificationScheduler::Initialise(true);
    int a = NotificationScheduler::Schedule("Rumblox!", "later", 3 * kDay, "icon_1", "icon_0", "");
    int b = NotificationScheduler::Schedule("Rumblox!", "sooner", kDay, "icon_1", "icon_0", "{\"k\":1}");
    EXPECT_NE(a, b);
    auto pending = NotificationScheduler::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].text, "sooner");
    EXPECT_EQ(pending[0].fireTime, static_cast<int64_t>(kStart) + kDay);
    EXPECT_EQ(pending[0].customData, "{\"k\":1}");
    EXPECT_EQ(pending[1].fireTime, static_cast<int64_t>(kStart) + 3 * kDay);

    LogCapture log;
    clock.now = kStart + kDay - 1;
    EXPECT_TRUE(NotificationScheduler::DeliverDue().empty()) << "one second early";
    clock.now = kStart + kDay;
    auto due = NotificationScheduler::DeliverDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, b);
    EXPECT_EQ(log.Count("Notification: Rumblox! - sooner"), 1);
    EXPECT_EQ(NotificationScheduler::Pending().size(), 1u);
    ASSERT_EQ(NotificationScheduler::Shown().size(), 1u);
    EXPECT_TRUE(NotificationScheduler::DeliverDue().empty()) << "delivered once only";
    NotificationScheduler::DismissShown();
    EXPECT_TRUE(NotificationScheduler::Shown().empty());

    clock.now = kStart + 30 * kDay;
    EXPECT_EQ(NotificationScheduler::DeliverDue().size(), 1u);
    EXPECT_TRUE(NotificationScheduler::Pending().empty());
}

TEST(NotificationScheduler, InitialiseWithCancelAllDropsPendingAndShown) {
    ScopedMemoryPrefs prefs;
    ScopedWallClock clock(kStart);
    NotificationScheduler::Schedule("t", "one", 10, "", "", "");
    NotificationScheduler::Schedule("t", "two", kDay, "", "", "");
    clock.now += 20;
    NotificationScheduler::DeliverDue();
    ASSERT_EQ(NotificationScheduler::Shown().size(), 1u);

    NotificationScheduler::Initialise(false);
    EXPECT_EQ(NotificationScheduler::Pending().size(), 1u) << "without cancelAll nothing is dropped";
    NotificationScheduler::Initialise(true);
    EXPECT_TRUE(NotificationScheduler::Pending().empty());
    EXPECT_TRUE(NotificationScheduler::Shown().empty());
    int next = NotificationScheduler::Schedule("t", "three", 5, "", "", "");
    EXPECT_EQ(next, 3) << "ids are never reused";
}

TEST(NotificationScheduler, SchedulesOutliveTheProcess) {
    TempDir dir;
    ScopedWallClock clock(kStart);
    auto previous = PlayerPrefs::SetStore(OpenPrefsStore(dir.path));
    NotificationScheduler::Initialise(true);
    NotificationScheduler::Schedule("Rumblox!", "Come get your free coins", kDay, "icon_1", "icon_0", "");
    PlayerPrefs::SetStore(nullptr);  // closes the file, as quitting does

    clock.now = kStart + 2 * kDay;  // a later launch
    PlayerPrefs::SetStore(OpenPrefsStore(dir.path));
    LogCapture log;
    EXPECT_EQ(NotificationScheduler::DeliverDue().size(), 1u);
    EXPECT_EQ(log.Count("Come get your free coins"), 1);
    PlayerPrefs::SetStore(std::move(previous));
}

TEST(NotificationScheduler, ADamagedBookIsLoggedBeforeItIsReplaced) {
    ScopedMemoryPrefs prefs;
    ScopedWallClock clock(kStart);
    PlayerPrefs::SetString(NotificationScheduler::prefsKey, "{\"pending\":[{\"fireTime\":\"soon\"}]}");
    LogCapture log;
    EXPECT_TRUE(NotificationScheduler::Pending().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(
                  "\"_notifications\" rejected (pending[0].fireTime: expected an integer, found a text)"),
              std::string::npos)
        << log.lines[0];
    // Still there: only a new request replaces it.
    EXPECT_EQ(PlayerPrefs::GetString(NotificationScheduler::prefsKey),
              "{\"pending\":[{\"fireTime\":\"soon\"}]}");
    NotificationScheduler::Schedule("t", "x", 1, "", "", "");
    EXPECT_EQ(NotificationScheduler::Pending().size(), 1u);
}

}  // namespace
