#include "content/BootScene.h"

#include "content/SceneTunables.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "records/RemoteConfig.h"

namespace {
constexpr const char* kGameScene = "GamePlay";

// Polls the holder every frame and opens the game scene once, as the loading screen will.
class BootLoader : public Component {
public:
    void Update() override {
        if (started_ || !RemoteConfig::instance || !RemoteConfig::instance->IsLoaded()) return;
        started_ = true;
        SceneManager::LoadSceneAsync(kGameScene);
    }

private:
    bool started_ = false;
};
}  // namespace

void BootScene::Register() {
    SceneManager::Register(kSceneName, Build);
}

void BootScene::Build() {
    auto* holder = GameObject::Create("[RemoteConfig]");
    SceneTunables::Apply(*holder->AddComponent<RemoteConfig>());
    SceneManager::DontDestroyOnLoad(holder);
    GameObject::Create("[BootLoader]")->AddComponent<BootLoader>();
}
