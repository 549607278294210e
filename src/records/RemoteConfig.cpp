#include "records/RemoteConfig.h"

#include <cstdlib>
#include <optional>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "records/RecordCheck.h"

namespace {
struct SdkSettings {
    std::string Duz_SDKKey;
    std::string Duz_BannerAdUnitId;
    std::string Duz_InterstitialAdUnitId;
    std::string Duz_RewardedAdUnitId;
};
RUMBLOX_JSON_RECORD(SdkSettings, Duz_SDKKey, Duz_BannerAdUnitId, Duz_InterstitialAdUnitId,
                    Duz_RewardedAdUnitId)
}  // namespace

RemoteConfig::RemoteConfig() {
    Duz_SDKKey = SdkKeySetting();
    // The ad unit identifiers are deployment settings of the same file (not secret).
    SdkSettings settings;
    std::string parseError;
    if (std::optional<std::string> text = Resources::LoadText(sdkSettingsPath);
        text && Json::FromText(*text, settings, parseError)) {
        Duz_BannerAdUnitId = settings.Duz_BannerAdUnitId;
        Duz_InterstitialAdUnitId = settings.Duz_InterstitialAdUnitId;
        Duz_RewardedAdUnitId = settings.Duz_RewardedAdUnitId;
    }
}

std::string RemoteConfig::SdkKeySetting() {
    if (const char* fromEnvironment = std::getenv(sdkKeyVariable); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::optional<std::string> text = Resources::LoadText(sdkSettingsPath);
    SdkSettings settings;
    std::string parseError;  // not logged: it could quote the key
    const char* reason = nullptr;
    if (!text)
        reason = "missing";
    else if (!Json::FromText(*text, settings, parseError))
        reason = "not a settings text";
    else if (settings.Duz_SDKKey.empty())
        reason = "no Duz_SDKKey";
    if (reason) {
        Debug::LogWarning("RemoteConfig: SDK key setting " + sdkSettingsPath + " unusable (" + reason +
                          ") and " + sdkKeyVariable + " unset; the ad SDK gets no key");
        return {};
    }
    return settings.Duz_SDKKey;
}

void RemoteConfig::Awake() {
    if (instance == nullptr) {
        instance = this;
        return;
    }
    // A second holder (its scene loaded again): the first keeps its values and its loading.
    duplicate_ = true;
    SetEnabled(false);
    GameObject::Destroy(gameObject);
}

void RemoteConfig::Start() {
    if (!duplicate_) RemoteConfigSDK::Start();
}

void RemoteConfig::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RemoteConfig::EndLoad(bool /*isNew*/) {
    if (loaded) return;
    LoadConfigLvDesign();
    RemoteConfigSDK::EndLoad(false);
}

bool RemoteConfig::UseDesign(const std::string& text, const std::string& source, const char* fallback) {
    std::string reason;
    if (RecordCheck::DesignText(text, configLvDesign, reason)) return true;
    Debug::LogError("RemoteConfig: level design from " + source + " rejected (" + reason + "); " + fallback);
    return false;
}

void RemoteConfig::LoadConfigLvDesign() {
    const std::string packedSource = "the packed " + lvDesignPath;
    if (!LvDesign.empty() && UseDesign(LvDesign, lvDesignOrigin_, "playing the packed design instead"))
        return;
    std::optional<std::string> packed = Resources::LoadText(lvDesignPath);
    if (!packed) {
        Debug::LogError("RemoteConfig: " + packedSource + " is missing; keeping the previous design");
        return;
    }
    UseDesign(*packed, packedSource, "keeping the previous design");
}
