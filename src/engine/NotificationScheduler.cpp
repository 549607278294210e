/*
 * Keeps the schedule as one JSON book in PlayerPrefs with no copy in memory: an operation that
 * needs the book loads it, and one that changes it writes the whole book back. Schedule adds an
 * entry to the pending list, DeliverDue moves it to the shown list, and DismissShown or a
 * cancelling Initialise drops it. No timer runs here, so an entry waits until DeliverDue is
 * called, however long it has been due.
 */
#include "engine/NotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"

namespace {

struct NotificationBook {
    // Saved with the lists and left alone when Initialise empties them, so the id of a cancelled
    // entry isn't handed out again.
    int32_t nextId = 1;
    std::vector<ScheduledNotification> pending;
    std::vector<ScheduledNotification> shown;
};
RUMBLOX_JSON_RECORD(NotificationBook, nextId, pending, shown)

NotificationBook LoadBook() {
    NotificationBook book;
    std::string text = PlayerPrefs::GetString(NotificationScheduler::prefsKey, "");
    if (text.empty()) return book;
    std::string error;
    // A damaged book is reported before anything can write over it; the next write starts a
    // fresh one.
    if (!Json::FromText(text, book, error))
        Debug::LogError("NotificationScheduler: schedules under \"" + NotificationScheduler::prefsKey +
                        "\" rejected (" + error + "); starting from none");
    return book;
}

void StoreBook(const NotificationBook& book) {
    PlayerPrefs::SetString(NotificationScheduler::prefsKey, Json::ToText(book));
}

}  // namespace

int64_t NotificationScheduler::Now() {
    return static_cast<int64_t>(std::floor(Application::WallClockSeconds()));
}

void NotificationScheduler::Initialise(bool cancelAll) {
    if (!cancelAll) return;
    NotificationBook book = LoadBook();
    book.pending.clear();
    book.shown.clear();
    StoreBook(book);
}

int32_t NotificationScheduler::Schedule(const std::string& title, const std::string& text,
                                        int64_t delaySeconds, const std::string& smallIcon,
                                        const std::string& largeIcon, const std::string& customData) {
    NotificationBook book = LoadBook();
    ScheduledNotification n;
    n.id = book.nextId++;
    n.title = title;
    n.text = text;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.customData = customData;
    // A negative delay counts as zero: at time 1000 a delay of -5 gives 1000, which DeliverDue
    // already accepts.
    n.fireTime = Now() + std::max<int64_t>(0, delaySeconds);
    book.pending.push_back(std::move(n));
    StoreBook(book);
    // The entry was moved into the list, so its id is read back from there.
    return book.pending.back().id;
}

std::vector<ScheduledNotification> NotificationScheduler::Pending() {
    std::vector<ScheduledNotification> pending = LoadBook().pending;
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return pending;
}

std::vector<ScheduledNotification> NotificationScheduler::Shown() {
    return LoadBook().shown;
}

std::vector<ScheduledNotification> NotificationScheduler::DeliverDue() {
    NotificationBook book = LoadBook();
    int64_t now = Now();
    std::vector<ScheduledNotification> due;
    // Gathers due entries at the front without reordering either group: at time 100, fire times
    // 90, 150, 100 become 90, 100 and then 150.
    auto firstLater = std::stable_partition(book.pending.begin(), book.pending.end(),
                                            [now](const auto& n) { return n.fireTime <= now; });
    due.assign(book.pending.begin(), firstLater);
    // With nothing due the book is unchanged, so frequent polling costs no write.
    if (due.empty()) return due;
    book.pending.erase(book.pending.begin(), firstLater);
    // Entries with equal times stay in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    for (const auto& n : due) {
        Debug::Log("Notification: " + n.title + " - " + n.text);
        book.shown.push_back(n);
    }
    StoreBook(book);
    return due;
}

void NotificationScheduler::DismissShown() {
    NotificationBook book = LoadBook();
    if (book.shown.empty()) return;
    book.shown.clear();
    StoreBook(book);
}
