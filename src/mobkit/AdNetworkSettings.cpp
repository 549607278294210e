/*
 * Builds the ad settings by laying a packed text and then a launch setting over a
 * default-constructed object, so a value given at launch wins. Apply takes either a JSON object or
 * comma-separated key=value items, reduces both to string pairs and checks each value through
 * Number or ParseScript. Those two write their result only on success, so a refused value leaves
 * the earlier one in place. Problems gather in one string, which Load logs as a single warning.
 */
#include "mobkit/AdNetworkSettings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace Mobkit {

namespace {
bool Number(const std::string& text, double lo, double hi, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Parsing must reach the end of the text, so "5s" is refused. strtod also accepts infinities
    // and NaN, hence the finite check; both bounds are inclusive.
    if (*end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

bool AdNetworkSettings::ParseScript(const std::string& text, std::deque<Outcome>& out) {
    std::deque<Outcome> parsed;
    size_t start = 0;
    if (text.size() > 4096) return false;
    // Runs once more when start equals the size, so "fill+" yields a last empty word and is
    // refused. A wholly empty text is accepted and clears the script.
    while (start <= text.size()) {
        const size_t plus = text.find('+', start);
        const std::string word =
            text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (word == "fill")
            parsed.push_back(Outcome::FILL);
        else if (word == "nofill")
            parsed.push_back(Outcome::NO_FILL);
        else if (word == "displayfail")
            parsed.push_back(Outcome::DISPLAY_FAIL);
        else if (!(word.empty() && text.empty()))
            return false;
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    out = std::move(parsed);
    return true;
}

void AdNetworkSettings::Apply(const std::string& text, const std::string& source, std::string& problems) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string error;
    if (!text.empty() && text.front() == '{') {
        auto j = Json::Parse(text, error);
        if (!j || !j->is_object()) {
            problems += source + " is not a JSON object (" + error + "); ";
            return;
        }
        // Values that are not strings are turned back into text, so both formats go through the
        // same checks below.
        for (auto& [key, value] : j->items())
            pairs.emplace_back(key, value.is_string() ? value.get<std::string>() : Json::Dump(value));
    } else {
        size_t start = 0;
        // A trailing comma ends the loop without adding an empty item, but an empty item between
        // two commas is reported.
        while (start < text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            const std::string item = text.substr(start, comma - start);
            const size_t eq = item.find('=');
            if (eq == std::string::npos)
                problems += source + ": \"" + item + "\" is not key=value; ";
            else
                pairs.emplace_back(item.substr(0, eq), item.substr(eq + 1));
            start = comma + 1;
        }
    }
    // Pairs apply in order and a refused one does not stop the rest: "ecpm=5,ecpmBanner=1" leaves
    // the banner at 1 and the other two at 5.
    for (const auto& [key, value] : pairs) {
        double v = 0;
        bool ok = true;
        if (key == "load")
            ok = Number(value, 0, 60, loadSeconds);
        else if (key == "fill")
            ok = Number(value, 0, 1, fill);
        else if (key == "seed") {
            // Read as a double first, then cut to a whole number; up to 1e15 a double holds every
            // integer exactly.
            if ((ok = Number(value, 0, 1e15, v))) seed = static_cast<uint64_t>(v);
        } else if (key == "script" || key == "fail")
            ok = ParseScript(value, script);
        else if (key == "ecpm") {
            if ((ok = Number(value, 0, 1000, v))) ecpmInterstitial = ecpmRewarded = ecpmBanner = v;
        } else if (key == "ecpmInterstitial")
            ok = Number(value, 0, 1000, ecpmInterstitial);
        else if (key == "ecpmRewarded")
            ok = Number(value, 0, 1000, ecpmRewarded);
        else if (key == "ecpmBanner")
            ok = Number(value, 0, 1000, ecpmBanner);
        else if (key == "closeAfter")
            ok = Number(value, 0, 120, interstitialCloseSeconds);
        else if (key == "video")
            ok = Number(value, 0, 300, rewardedSeconds);
        else if (key == "bannerRefresh")
            ok = Number(value, 1, 3600, bannerRefreshSeconds);
        else {
            problems += source + ": unknown key \"" + key + "\"; ";
            continue;
        }
        if (!ok) problems += source + ": " + key + " \"" + value + "\" refused; ";
    }
}

AdNetworkSettings AdNetworkSettings::Load() {
    AdNetworkSettings s;
    std::string problems;
    if (auto text = Resources::LoadText(kSettingsPath)) s.Apply(*text, "the packed ad settings", problems);
    if (Application::HasSetting(kLaunchSetting))
        s.Apply(Application::GetSetting(kLaunchSetting), "--" + kLaunchSetting, problems);
    if (!problems.empty()) Debug::LogWarning("Ads: " + problems + "the other settings apply");
    return s;
}

}  // namespace Mobkit
