#pragma once

// Every scene of the game, registered with the scene manager by the entry points, and the one
// the game opens with.
class GameScenes {
public:
    static void RegisterAll();
    static const char* FirstScene();
};
