/*
 * Gives the tunables their start values, tells the base class which of them can be synchronised,
 * and turns the LvDesign text into configLvDesign when loading ends. Level-design text meets
 * RecordCheck::ReadDesign twice: in AcceptsText, which only says yes or no, and in UseDesign,
 * which keeps the result and logs the skipped records. Awake claims the static `instance` and
 * OnDestroy releases it, so a second holder steps aside while the first is there.
 */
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
    // Fetched apart from the ad unit identifiers, because the environment variable can supply the
    // key even when the settings file is absent.
    Duz_SDKKey = SdkKeySetting();
    // The ad unit identifiers are deployment settings of the same file (not secret).
    SdkSettings settings;
    std::string parseError;
    // With a missing or unreadable file the identifiers simply keep their values; no message is
    // logged here.
    if (std::optional<std::string> text = Resources::LoadText(sdkSettingsPath);
        text && Json::FromText(*text, settings, parseError)) {
        Duz_BannerAdUnitId = settings.Duz_BannerAdUnitId;
        Duz_InterstitialAdUnitId = settings.Duz_InterstitialAdUnitId;
        Duz_RewardedAdUnitId = settings.Duz_RewardedAdUnitId;
    }
}

std::string RemoteConfig::SdkKeySetting() {
    // A variable that is set but empty counts as unset, and the settings file is tried next.
    if (const char* fromEnvironment = std::getenv(sdkKeyVariable); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::optional<std::string> text = Resources::LoadText(sdkSettingsPath);
    SdkSettings settings;
    std::string parseError;  // not logged: it could quote the key
    const char* reason = nullptr;
    // The order matters: the text is dereferenced only once it is known to exist, and the key is
    // looked at only after a successful read. Each reason is a fixed phrase, so the warning quotes
    // nothing from the file.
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
    // The flag set in Awake keeps a second holder from starting a load of its own.
    if (!duplicate_) RemoteConfigSDK::Start();
}

void RemoteConfig::OnDestroy() {
    RemoteConfigSDK::OnDestroy();
    // A second holder is destroyed too, and must not clear the pointer to the first.
    if (instance == this) instance = nullptr;
}

void RemoteConfig::ListSyncedFields(std::vector<SyncedField>& out) {
    RemoteConfigSDK::ListSyncedFields(out);
// The key text and the pointer come from the same token, so they cannot disagree; renaming a field
// therefore renames its remote key. The pointers lead into this object and are valid only while it
// lives.
#define RUMBLOX_SYNCED(field) out.push_back({#field, &field})
    RUMBLOX_SYNCED(LvDesign);
    RUMBLOX_SYNCED(Duz_BannerAdUnitId);
    RUMBLOX_SYNCED(Duz_InterstitialAdUnitId);
    RUMBLOX_SYNCED(Duz_RewardedAdUnitId);
    RUMBLOX_SYNCED(Duz_BannerAdUnitId_IOS);
    RUMBLOX_SYNCED(Duz_InterstitialAdUnitId_IOS);
    RUMBLOX_SYNCED(Duz_RewardedAdUnitId_IOS);
    RUMBLOX_SYNCED(Duz_SDKKey);
    RUMBLOX_SYNCED(YSelected);
    RUMBLOX_SYNCED(ZSelected);
    RUMBLOX_SYNCED(TimeDelayNoThank);
    RUMBLOX_SYNCED(StartCoin);
    RUMBLOX_SYNCED(Ad_WaitDuzTime);
    RUMBLOX_SYNCED(Ad_DelayBeforeFirstFS);
    RUMBLOX_SYNCED(Ad_DelayBetweenFS);
    RUMBLOX_SYNCED(Ad_DelayBetweenRVAndFS);
    RUMBLOX_SYNCED(Ad_DuzGamesBetweenFS);
    RUMBLOX_SYNCED(atkPrice);
    RUMBLOX_SYNCED(winBonusCoin);
    RUMBLOX_SYNCED(loseBonusCoin);
    RUMBLOX_SYNCED(lvLimitAtkPrice);
    RUMBLOX_SYNCED(LvShowRate);
    RUMBLOX_SYNCED(ClampCoin);
    RUMBLOX_SYNCED(CoinSpawnRatio);
    RUMBLOX_SYNCED(ClampDinoPrice);
    RUMBLOX_SYNCED(UpdateBannerSize);
#undef RUMBLOX_SYNCED
}

bool RemoteConfig::AcceptsText(const std::string& field, const std::string& text) {
    if (field != "LvDesign" || text.empty()) return true;  // empty: the packed design
    ConfigLvDesign design;
    std::vector<std::string> skipped;
    std::string refusal;
    // Skipped records do not count against the text here: a design with one bad unit is accepted,
    // and UseDesign reports that unit later.
    if (RecordCheck::ReadDesign(text, design, skipped, refusal)) return true;
    Debug::LogError("RemoteConfig: LvDesign text refused (" + refusal + "); keeping the previous design");
    return false;
}

std::string RemoteConfig::LvDesignOrigin() const {
    auto it = valueSources().find("LvDesign");
    // With no recorded source the text came from neither server nor cache, so the name given
    // through SetLvDesignOrigin, or its default, applies.
    if (it == valueSources().end()) return lvDesignOrigin_;
    return it->second == "server" ? "the server's LvDesign" : "the cached LvDesign (" + prefix + "LvDesign)";
}

void RemoteConfig::EndLoad(bool /*isNew*/) {
    // Once loaded, a further call does nothing, so the design is not rebuilt.
    if (loaded) return;
    // Built before the base class ends the load, so that whatever it does then finds
    // configLvDesign ready. `isNew` is ignored and the base is given false.
    LoadConfigLvDesign();
    RemoteConfigSDK::EndLoad(false);
}

// `fallback` is only wording for the log; the caller carries it out. On a refusal configLvDesign
// stays as it was.
bool RemoteConfig::UseDesign(const std::string& text, const std::string& source, const char* fallback) {
    ConfigLvDesign design;
    std::vector<std::string> skipped;
    std::string refusal;
    if (!RecordCheck::ReadDesign(text, design, skipped, refusal)) {
        Debug::LogError("RemoteConfig: level design from " + source + " refused (" + refusal + "); " + fallback);
        return false;
    }
    // One bad record costs that record only.
    for (const std::string& line : skipped) Debug::LogError("RemoteConfig: level design from " + source + ": " + line);
    configLvDesign = std::move(design);
    return true;
}

void RemoteConfig::LoadConfigLvDesign() {
    const std::string packedSource = "the packed " + lvDesignPath;
    // UseDesign runs only for a non-empty text, and its refusal falls through to the packed design
    // below.
    if (!LvDesign.empty() && UseDesign(LvDesign, LvDesignOrigin(), "playing the packed design instead"))
        return;
    std::optional<std::string> packed = Resources::LoadText(lvDesignPath);
    if (!packed) {
        Debug::LogError("RemoteConfig: " + packedSource + " is missing; keeping the previous design");
        return;
    }
    // The result can be ignored: a refusal is already logged and has changed nothing.
    UseDesign(*packed, packedSource, "keeping the previous design");
}
