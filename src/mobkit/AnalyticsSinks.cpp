/*
 * Turns calls on the attribution and analytics classes into AnalyticsEvent records for
 * EventPipeline::Record, and such a record into JSON. The sdk field tells the two apart, and only
 * attribution events can go without a parameter map.
 */
#include "mobkit/AnalyticsEvent.h"
#include "mobkit/AnalyticsService.h"
#include "mobkit/AttributionSdk.h"
#include "mobkit/EventPipeline.h"

namespace Mobkit {

Json::Value AnalyticsEvent::ToJson() const {
    Json::Value j = Json::Value::object();
    j["sdk"] = sdk;
    j["name"] = name;
    // An event sent with an empty map still gets an empty "params" object.
    if (hasParams) {
        Json::Value p = Json::Value::object();
        for (const EventParam& param : params) {
            if (const auto* text = std::get_if<std::string>(&param.value))
                p[param.name] = *text;
            else
                p[param.name] = std::get<double>(param.value);
        }
        j["params"] = std::move(p);
    }
    return j;
}

void AttributionSdk::SendEvent(const std::string& name) {
    EventPipeline::Record({AnalyticsEvent::kAttribution, name, false, {}});
}

void AttributionSdk::SendEvent(const std::string& name, const Params& params) {
    AnalyticsEvent event{AnalyticsEvent::kAttribution, name, true, {}};
    for (const auto& [key, value] : params) event.params.push_back({key, value});
    EventPipeline::Record(event);
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<EventParam>& params) {
    // The event is kept for its storage (an impression is logged during battles); one logged
    // while another is on its way, from a subscriber of the pipeline, is built afresh.
    thread_local AnalyticsEvent kept;
    thread_local bool busy = false;
    if (busy) {
        EventPipeline::Record({AnalyticsEvent::kAnalytics, name, true, params});
        return;
    }
    // Clears the flag even if Record throws; left set, it would make every later event on this
    // thread take the slower path.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } guard{busy};
    busy = true;
    kept.sdk = AnalyticsEvent::kAnalytics;
    kept.name = name;
    kept.hasParams = true;
    // Overwriting this while Record still reads it would change the outer event, hence the
    // separate path for nested calls.
    kept.params = params;
    EventPipeline::Record(kept);
}

}  // namespace Mobkit
