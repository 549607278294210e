#include "content/GameScenes.h"

#include "content/FoundationScene.h"

void GameScenes::RegisterAll() {
    FoundationScene::Register();
}

const char* GameScenes::FirstScene() {
    return FoundationScene::kSceneName;
}
