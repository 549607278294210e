#include "mobkit/AdsManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "remoteconfig/RemoteConfigSDK.h"

namespace Mobkit {

AdsManager* AdsManager::Instance() {
    if (!instance_) instance_ = Engine::FindObjectOfType<AdsManager>();
    if (!instance_) {
        GameObject* host = GameObject::Create("[PersistentSingleton-AdsManager]");
        instance_ = host->AddComponent<AdsManager>();
    }
    return instance_;
}

void AdsManager::Awake() {
    if (instance_ && instance_ != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance_ = this;
    SceneManager::DontDestroyOnLoad(gameObject);
    loadedToken_ = RemoteConfigSDK::AddOnLoaded([this] { Init(); });
}

void AdsManager::OnDestroy() {
    if (loadedToken_) RemoteConfigSDK::RemoveOnLoaded(loadedToken_);
    if (instance_ == this) instance_ = nullptr;
}

void AdsManager::Init() {
    initialized = true;
}

void AdsManager::ShowBanner() {
    ++bannerShowCount;
}

void AdsManager::RequestInterstitialAd(std::function<void()>, std::function<void()>, int32_t, LevelDifficulty,
                                       const std::string&) {
    ++interstitialRequestCount;
}

void AdsManager::ShowRewardedAd(std::function<void()>, std::function<void()>, int32_t, LevelDifficulty,
                                const std::string&, bool) {
    ++rewardedRequestCount;
}

}  // namespace Mobkit
