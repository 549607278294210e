#include "mobkit/AdsManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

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
}

void AdsManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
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
