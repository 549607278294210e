#pragma once

// The scene the game opens with: the tunables holder (kept alive for the game scene) and a
// loader that opens "GamePlay" once the holder has finished loading. The loading screen with
// its fade replaces the loader when screen transitions are built.
class BootScene {
public:
    static constexpr const char* kSceneName = "Boot";
    static void Register();
    static void Build();
};
