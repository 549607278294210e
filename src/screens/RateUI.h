// The rate-the-game popup, shown once per installation: five stars take the player to the
// game's page in the store; fewer, or none, only close it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class RateUI : public Component {
public:
    static inline RateUI* instance = nullptr;

    std::vector<GameObject*> liStar;  // the filled look of star 1 to star n

    static constexpr float kTweenSeconds = 0.3f;
    static constexpr int32_t kStarsToStore = 5;
    // The launch setting naming the store, e.g. --store-host https://store.example.
    static inline const std::string kStoreHostSetting = "store-host";
    // The packed settings file holding its default, member "store-host".
    static inline const std::string kStoreSettingsPath = "Settings/store";

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    void OnClickStar(int32_t star);
    void Submit();
    void Close();
    int32_t StarSelect() const { return starSelect; }

    // The store's app-details page of this game, or empty when the store host is unusable or
    // the application has no identifier.
    static std::string GetAppUrl();
    // The store host from the launch setting, else from the packed settings file; empty when
    // neither names an https host.
    static std::string StoreHost();
    static bool IsHttpsHost(const std::string& host);

private:
    int32_t starSelect = 0;
    bool closing_ = false;
};
