// Where every analytics event goes: nowhere while the player has switched analytics off;
// otherwise into the durable outbox, from which batches of JSON lines are posted to the
// collector (a deployment setting) with back-off until it answers 2xx, and into the QA file of
// --events-log. Recording never blocks a frame: delivery runs from the frame loop, one request
// at a time, through whatever transport the app installs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "mobkit/AnalyticsEvent.h"
#include "mobkit/EventOutbox.h"

namespace Mobkit {

class EventPipeline {
public:
    static inline const std::string kSwitchKey = "is_analytics_on";
    static inline const std::string kCollectorSetting = "collector";
    static inline const std::string kEventsLogSetting = "events-log";
    // A PEM file of certificates trusted for the collector besides the system's.
    static inline const std::string kCollectorCaSetting = "collector-ca";
    // How long one delivery may take, connection included (tests shorten it).
    static inline double requestSeconds = 10;
    static inline const std::string kSettingsPath = "Settings/analytics";
    static constexpr int32_t kBatchEntries = 100;
    static constexpr size_t kBatchBytes = 64 * 1024;
    static constexpr double kFirstBackoff = 2, kLongestBackoff = 300;

    static void Record(const AnalyticsEvent& event);

    // The player's switch, stored in the progress store (on unless switched off). Off drops
    // what is still queued: "no" covers what has not left the device.
    static bool IsEnabled();
    static void SetEnabled(bool on);

    // Every event recorded, as it is recorded (the scenario runner prints them).
    static Event<const AnalyticsEvent&>& Recorded();
    static EventOutbox& Outbox();

    // The collector address from the launch setting --collector, else the packed settings file;
    // empty (with a log line) when it is neither https nor loopback http.
    static const std::string& CollectorUrl();
    // One delivery step; the pipeline's own object runs it every frame.
    static void Pump();
    // Creates that object (kept across scenes) if it is not there.
    static void Start();
    static bool inFlight();

    // The address check, for the tests.
    static bool AcceptableCollector(const std::string& url);
};

}  // namespace Mobkit
