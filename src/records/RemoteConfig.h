// The tunables holder: every number and text the remote configuration may override, with its
// built-in default, and the level design parsed once loading has ended.
//
// The ad-mediation SDK key is a deployment setting, not a constant of the code. Its built-in
// value comes, in this order, from:
//   1. the environment variable RUMBLOX_SDK_KEY (a deployment's own key), when set and not empty;
//   2. the packed settings file assets/Settings/sdk.json, member "Duz_SDKKey".
// The scene or the remote configuration may still replace it, as any tunable. The key is never
// written to the log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/ConfigLvDesign.h"
#include "remoteconfig/RemoteConfigSDK.h"

class RemoteConfig : public RemoteConfigSDK {
public:
    static inline RemoteConfig* instance = nullptr;

    static inline const std::string lvDesignPath = "Configs/LvDesign";
    static inline const std::string sdkSettingsPath = "Settings/sdk";
    static inline const char* sdkKeyVariable = "RUMBLOX_SDK_KEY";

    // Fields in declaration order; the synchronised ones are also remote keys of that name.
    std::string LvDesign;  // empty: the packed design
    ConfigLvDesign configLvDesign;
    std::string Duz_BannerAdUnitId;
    std::string Duz_InterstitialAdUnitId;
    std::string Duz_RewardedAdUnitId;
    std::string Duz_BannerAdUnitId_IOS;
    std::string Duz_InterstitialAdUnitId_IOS;
    std::string Duz_RewardedAdUnitId_IOS;
    std::string Duz_SDKKey;
    float YSelected = 1;
    float ZSelected = 0;
    float TimeDelayNoThank = 5;
    static constexpr int32_t builtInStartCoin = 500;
    int32_t StartCoin = builtInStartCoin;
    float Ad_WaitDuzTime = 10;
    float Ad_DelayBeforeFirstFS = 30;
    float Ad_DelayBetweenFS = 30;
    float Ad_DelayBetweenRVAndFS = 15;
    int32_t Ad_DuzGamesBetweenFS = 3;
    static constexpr float builtInAtkPrice = 100;
    float atkPrice = builtInAtkPrice;
    float winBonusCoin = 10;
    float loseBonusCoin = 3;
    static constexpr int32_t builtInLvLimitAtkPrice = 20;
    int32_t lvLimitAtkPrice = builtInLvLimitAtkPrice;
    int32_t LvShowRate = 2;
    int32_t ClampCoin = 0;
    float CoinSpawnRatio = 1.25f;
    int32_t ClampDinoPrice = 0;
    int32_t UpdateBannerSize = 1;

    RemoteConfig();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void EndLoad(bool isNew = false) override;

protected:
    void ListSyncedFields(std::vector<SyncedField>& out) override;
    // A LvDesign text that is no level design at all is refused, so it never replaces a good
    // one (and never reaches the cache).
    bool AcceptsText(const std::string& field, const std::string& text) override;

public:

    // (Re)builds configLvDesign from LvDesign, or from the packed design when LvDesign is empty
    // or cannot be used.
    void LoadConfigLvDesign();
    void HandingData() { LoadConfigLvDesign(); }

    // Names where the current LvDesign text came from ("the scenario's level design", ...), for
    // the log lines of its skipped records; the cache and the server name themselves.
    void SetLvDesignOrigin(std::string origin) { lvDesignOrigin_ = std::move(origin); }

    // The deployment's SDK key (see the top of this file); empty, with a warning, when unset.
    static std::string SdkKeySetting();

private:
    bool UseDesign(const std::string& text, const std::string& source, const char* fallback);
    std::string LvDesignOrigin() const;
    std::string lvDesignOrigin_ = "the scene's LvDesign";
    bool duplicate_ = false;
};
