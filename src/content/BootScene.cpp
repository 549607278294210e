/*
 * Sets up the start-up objects in order: the services, then the tunables holder, then the loading
 * screen. The tunables are applied as soon as their component is added, so the values are in place
 * before the loading screen is built.
 */
#include "content/BootScene.h"

#include "content/LoadingScreen.h"
#include "content/SceneTunables.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "records/RemoteConfig.h"
#include "remoteconfig/ServicesBootstrap.h"
#include "screens/DontDestroyOnload.h"

void BootScene::Register() {
    SceneManager::Register(kSceneName, Build);
}

void BootScene::Build() {
    GameObject* services = GameObject::Create("[ServicesBootstrap]");
    services->AddComponent<ServicesBootstrap>();
    services->AddComponent<DontDestroyOnload>();
    GameObject* holder = GameObject::Create("[RemoteConfig]");
    SceneTunables::Apply(*holder->AddComponent<RemoteConfig>());
    holder->AddComponent<DontDestroyOnload>();
    LoadingScreen::Build();
}
