#pragma once

// The "GamePlay" scene as far as the engine's foundation goes: the lit board of 15 ally and
// 15 enemy tiles, the board collider on the board layer, the game camera and a first HUD line.
// The battle content builds on it (BuildBoard) and replaces the placeholder boxes.
class FoundationScene {
public:
    static constexpr const char* kSceneName = "GamePlay";
    static void Register();  // with the scene manager, under kSceneName
    static void Build();
    // The board alone (ground, frame, tiles, middle line, collider), for scenes that add units.
    static void BuildBoard();
};
