/*
 * Runs the rating popup and builds the store page's address. A tapped star is only remembered;
 * Submit acts on it, opening the page when enough stars are set, and then closes the popup. For
 * the address, StoreHost chooses between the launch setting and the packed file, IsHttpsHost
 * decides what is acceptable, and GetAppUrl adds the path and the escaped identifier.
 */
#include "screens/RateUI.h"

#include <cctype>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "progress/GameDefine.h"
#include "screens/SoundManager.h"

namespace {
void PlayButtonSound() {
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

// A missing file, broken JSON, a root that is no object and a member that is no string all end as
// an empty string, which IsHttpsHost refuses.
std::string PackedStoreHost() {
    std::optional<std::string> text = Resources::LoadText(RateUI::kStoreSettingsPath);
    std::string error;
    std::optional<Json::Value> settings = text ? Json::Parse(*text, error) : std::nullopt;
    if (!settings || !settings->is_object()) return {};
    auto it = settings->find(RateUI::kStoreHostSetting);
    return it != settings->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The identifier goes into a query value: anything but the unreserved characters is escaped.
std::string QueryValue(const std::string& text) {
    std::string out;
    // The bytes are taken unsigned because isalnum is undefined for negative values, and a
    // sign-extended byte would print more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminator; a space becomes %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}
}  // namespace

void RateUI::OnDestroy() {
    // Clears only its own registration, so a newer popup that has taken the slot keeps it.
    if (instance == this) instance = nullptr;
}

void RateUI::Start() {
    transform()->SetLocalScale(Vec3::Zero());
    Tween::Scale(transform(), Vec3::One(), kTweenSeconds);
    // Stored at once: the popup never comes back, whatever the player does next.
    PlayerPrefs::SetInt(GameDefine::is_show_rate, 1);
}

void RateUI::OnClickStar(int32_t star) {
    // Star 3 lights indices 0 to 2 and darkens the rest, so a lower choice also takes back a
    // higher one.
    for (size_t i = 0; i < liStar.size(); ++i)
        if (liStar[i]) liStar[i]->SetActive(static_cast<int32_t>(i) < star);
    starSelect = star;
}

void RateUI::Submit() {
    // A second tap while the popup shrinks away would open the store page again.
    if (closing_) return;
    if (starSelect >= kStarsToStore) {
        const std::string url = GetAppUrl();
        if (!url.empty()) Application::OpenURL(url);
    }
    Close();
    PlayButtonSound();
}

void RateUI::Close() {
    if (closing_) return;
    // Set before the shrink begins, so further taps on either button during it do nothing.
    closing_ = true;
    Tween::KillTarget(transform());
    GameObject* popup = gameObject;
    Tween::Scale(transform(), Vec3::Zero(), kTweenSeconds).OnComplete([popup] {
        GameObject::Destroy(popup);
    });
    PlayButtonSound();
}

bool RateUI::IsHttpsHost(const std::string& host) {
    const std::string scheme = "https://";
    // Searching from position 0 only makes this a prefix test. It is case-sensitive, and the
    // scheme with nothing after it is refused.
    if (host.rfind(scheme, 0) != 0 || host.size() == scheme.size()) return false;
    // A bare host name with an optional port: no path, query, user or anything to escape.
    for (size_t i = scheme.size(); i < host.size(); ++i) {
        const auto c = static_cast<unsigned char>(host[i]);
        // A trailing slash fails too, which lets GetAppUrl append its own path directly.
        if (!std::isalnum(c) && c != '-' && c != '.' && c != ':') return false;
    }
    return true;
}

std::string RateUI::StoreHost() {
    const std::string packed = PackedStoreHost();
    // Without a launch setting the packed host is the only candidate; with an unusable one the
    // packed host still serves as the fallback.
    if (!Application::HasSetting(kStoreHostSetting)) {
        if (IsHttpsHost(packed)) return packed;
        Debug::LogWarning("RateUI: " + kStoreSettingsPath + " names no https store host; no store page");
        return {};
    }
    const std::string host = Application::GetSetting(kStoreHostSetting, packed);
    if (IsHttpsHost(host)) return host;
    Debug::LogWarning("RateUI: launch setting " + kStoreHostSetting +
                      " is not an https host name; using the packed store host");
    return IsHttpsHost(packed) ? packed : std::string();
}

std::string RateUI::GetAppUrl() {
    const std::string host = StoreHost();
    // An empty result tells Submit to open nothing and just close.
    if (host.empty() || Application::identifier.empty()) return {};
    return host + "/store/apps/details?id=" + QueryValue(Application::identifier);
}
