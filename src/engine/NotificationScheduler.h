// Local notifications, our own stand-in for a phone's scheduler. Requests are kept in the
// prefs store (one JSON text under a reserved key) so that they outlive the process; at a
// later launch DeliverDue() hands out those whose time has come (logged now; a screen may show
// them). Time comes from Application::WallClockSeconds, which tests replace to jump days ahead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

struct ScheduledNotification {
    int32_t id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
    int64_t fireTime = 0;  // seconds since the Unix epoch

    bool operator==(const ScheduledNotification&) const = default;
};
RUMBLOX_JSON_RECORD(ScheduledNotification, id, title, text, smallIcon, largeIcon, customData, fireTime)

class NotificationScheduler {
public:
    // Reserved prefs key; game keys never start with "_".
    static inline const std::string prefsKey = "_notifications";

    static int64_t Now();  // whole seconds since the Unix epoch

    // With cancelAll, every pending and every shown notification of the game is dropped.
    static void Initialise(bool cancelAll);
    // Returns the new notification's id.
    static int32_t Schedule(const std::string& title, const std::string& text, int64_t delaySeconds,
                            const std::string& smallIcon, const std::string& largeIcon,
                            const std::string& customData);

    static std::vector<ScheduledNotification> Pending();  // in time order
    static std::vector<ScheduledNotification> Shown();    // delivered, not yet dismissed
    // Moves every notification that is due from pending to shown, logs each one and returns
    // those delivered by this call.
    static std::vector<ScheduledNotification> DeliverDue();
    static void DismissShown();
};
