/*
 * Registers the ad creatives and both scenes, and names the boot scene as the first.
 */
#include "content/GameScenes.h"

#include "content/AdCreatives.h"
#include "content/BattleScene.h"
#include "content/BootScene.h"

void GameScenes::RegisterAll() {
    AdCreatives::Register();
    BootScene::Register();
    BattleScene::Register();
}

const char* GameScenes::FirstScene() {
    return BootScene::kSceneName;
}
