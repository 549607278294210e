#pragma once

// The scene the game opens with: the services' start-up check, the tunables holder and the
// loading screen, all kept alive for the game scene; the loading screen opens "GamePlay" once
// the holder has finished loading.
class BootScene {
public:
    static constexpr const char* kSceneName = "Boot";
    static void Register();
    static void Build();
};
