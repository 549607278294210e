#include "mobkit/EventPipeline.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace Mobkit {

namespace {

struct State {
    EventOutbox outbox;
    bool inFlight = false;
    double nextAttempt = 0;
    double backoff = 0;
    bool collectorRead = false;
    std::string collector;
    bool logOpened = false;
    // stdio rather than a file stream: streams pull the whole locale library into the web build.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log{nullptr, &std::fclose};
    GameObject* host = nullptr;
    uint64_t generation = 0;  // answers to a request of a world since reset are ignored
};

State& S() {
    static State s;
    static bool hooked = (Engine::AddResetHook([] {
                              State& st = S();
                              st.inFlight = false;
                              st.nextAttempt = st.backoff = 0;
                              st.collectorRead = false;
                              st.collector.clear();
                              st.host = nullptr;
                              ++st.generation;
                          }),
                          true);
    (void)hooked;
    return s;
}

class PipelineHost : public Component {
public:
    void Update() override { EventPipeline::Pump(); }
    void OnDestroy() override {
        if (S().host == gameObject) S().host = nullptr;
    }
};

void WriteLog(const std::string& line) {
    State& s = S();
    if (!s.logOpened) {
        s.logOpened = true;
        const std::string path = Application::GetSetting(EventPipeline::kEventsLogSetting);
        if (!path.empty()) {
            s.log.reset(std::fopen(path.c_str(), "ab"));
            if (!s.log) Debug::LogWarning("Analytics: cannot open the events log " + path);
        }
    }
    if (s.log) {
        std::fwrite(line.data(), 1, line.size(), s.log.get());
        std::fputc('\n', s.log.get());
        std::fflush(s.log.get());
    }
}

bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
}  // namespace

Event<const AnalyticsEvent&>& EventPipeline::Recorded() {
    static Event<const AnalyticsEvent&> e;
    return e;
}

EventOutbox& EventPipeline::Outbox() {
    return S().outbox;
}

bool EventPipeline::IsEnabled() {
    return PlayerPrefs::GetInt(kSwitchKey, 1) != 0;
}

void EventPipeline::SetEnabled(bool on) {
    PlayerPrefs::SetInt(kSwitchKey, on ? 1 : 0);
    if (!on) {
        const int32_t dropped = Outbox().Size();
        Outbox().Clear();
        Debug::Log("Analytics: switched off by the player; " + std::to_string(dropped) +
                   " queued events dropped, nothing more is recorded");
    } else {
        Debug::Log("Analytics: switched on by the player");
    }
}

void EventPipeline::Record(const AnalyticsEvent& event) {
    if (!IsEnabled()) return;
    // The line is written into a kept buffer (events are recorded during battles); a record
    // made while one is being written, from the store or the log, gets a writer of its own.
    thread_local Json::ObjectWriter kept;
    thread_local bool busy = false;
    std::unique_ptr<Json::ObjectWriter> own;
    Json::ObjectWriter* w = &kept;
    if (busy) {
        own = std::make_unique<Json::ObjectWriter>();
        w = own.get();
    }
    {
        struct Busy {
            bool& flag;
            bool was;
            ~Busy() { flag = was; }
        } guard{busy, busy};
        busy = true;
        w->Begin();
        w->Number("time", Application::WallClockSeconds());
        w->Text("app", Application::identifier);
        w->Text("version", Application::version);
        w->Text("platform", Application::platform);
        w->Text("sdk", event.sdk);
        w->Text("name", event.name);
        if (event.hasParams) {
            w->Open("params");
            const std::vector<EventParam>& params = event.params;
            // A name given twice keeps its first place and its last value, as in a JSON object.
            for (size_t i = 0; i < params.size(); ++i) {
                bool seen = false;
                for (size_t k = 0; k < i && !seen; ++k) seen = params[k].name == params[i].name;
                if (seen) continue;
                const EventParam* last = &params[i];
                for (size_t k = i + 1; k < params.size(); ++k)
                    if (params[k].name == params[i].name) last = &params[k];
                if (const auto* text = std::get_if<std::string>(&last->value))
                    w->Text(params[i].name, *text);
                else
                    w->Number(params[i].name, std::get<double>(last->value));
            }
            w->Close();
        }
        const std::string& line = w->Finish();
        Outbox().Append(line);
        WriteLog(line);
    }
    Recorded().Raise(event);
}

bool EventPipeline::AcceptableCollector(const std::string& url) {
    if (url.size() > 2048) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    std::string rest;
    if (StartsWith(url, "https://"))
        rest = url.substr(8);
    else if (StartsWith(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.find('@') != std::string::npos) return false;  // no credentials in the address
    if (StartsWith(url, "https://")) return true;
    // Plain http only to this machine (a collector under test, a local relay).
    std::string name = host;
    if (StartsWith(name, "[")) {
        name = name.substr(0, name.find(']') + 1);
    } else if (auto colon = name.find(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

const std::string& EventPipeline::CollectorUrl() {
    State& s = S();
    if (s.collectorRead) return s.collector;
    s.collectorRead = true;
    std::string url = Application::GetSetting(kCollectorSetting);
    std::string source = "--" + kCollectorSetting;
    if (url.empty()) {
        source = "the packed analytics settings";
        if (auto text = Resources::LoadText(kSettingsPath)) {
            std::string error;
            auto j = Json::Parse(*text, error);
            if (j && j->is_object() && j->contains("collector") && (*j)["collector"].is_string())
                url = (*j)["collector"].get<std::string>();
        }
    }
    if (url.empty()) {
        Debug::Log("Analytics: no collector address is set; events wait in the outbox");
    } else if (!AcceptableCollector(url)) {
        Debug::LogWarning("Analytics: the collector address from " + source +
                          " is refused (https, or http to 127.0.0.1 only); events wait in the outbox");
        url.clear();
    }
    s.collector = std::move(url);
    return s.collector;
}

bool EventPipeline::inFlight() {
    return S().inFlight;
}

void EventPipeline::Start() {
    State& s = S();
    if (s.host) return;
    s.host = GameObject::Create("[EventPipeline]");
    s.host->AddComponent<PipelineHost>();
    SceneManager::DontDestroyOnLoad(s.host);
}

void EventPipeline::Pump() {
    State& s = S();
    if (s.inFlight || !Http::available() || Time::unscaledTime < s.nextAttempt) return;
    // Once the address is known to be missing (the default), a frame costs no store read: the
    // switch lives in the store, and reading it allocated in the window every frame.
    if (s.collectorRead && s.collector.empty()) return;
    if (!IsEnabled()) return;
    const std::string& url = CollectorUrl();
    if (url.empty()) return;
    std::vector<EventOutbox::Entry> batch = s.outbox.Peek(kBatchEntries, kBatchBytes);
    if (batch.empty()) return;
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", "application/x-ndjson"}};
    // Each line leads with its outbox number, so that a collector can drop a batch it already
    // took when the answer to it was lost on the way back.
    for (const EventOutbox::Entry& e : batch)
        request.body +=
            "{\"seq\":" + std::to_string(e.index) + (e.line.size() > 2 ? "," : "") + e.line.substr(1) + '\n';
    request.timeoutSeconds = requestSeconds;
    request.extraCaFile = Application::GetSetting(kCollectorCaSetting);
    const int32_t last = batch.back().index;
    const uint64_t generation = s.generation;
    s.inFlight = true;
    Http::Send(std::move(request), [last, generation, count = batch.size()](const HttpResponse& answer) {
        State& st = S();
        if (generation != st.generation) return;
        st.inFlight = false;
        // Only a 2xx takes the batch out: anything else, or no answer, sends it again later.
        if (answer.ok()) {
            st.outbox.RemoveThrough(last);
            st.backoff = 0;
            st.nextAttempt = 0;
            return;
        }
        st.backoff = st.backoff <= 0 ? kFirstBackoff : std::min(st.backoff * 2, kLongestBackoff);
        st.nextAttempt = Time::unscaledTime + st.backoff;
        Debug::LogWarning("Analytics: the collector took none of " + std::to_string(count) + " events (" +
                          answer.Describe() + "); they stay queued, next try in " +
                          std::to_string(static_cast<int>(st.backoff)) + " s");
    });
}
}  // namespace Mobkit
