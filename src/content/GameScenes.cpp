#include "content/GameScenes.h"

#include "content/BattleScene.h"
#include "content/BootScene.h"

void GameScenes::RegisterAll() {
    BootScene::Register();
    BattleScene::Register();
}

const char* GameScenes::FirstScene() {
    return BootScene::kSceneName;
}
