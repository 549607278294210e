#pragma once

class Camera;
class GameObject;
class Text;
class Transform;

// The "GamePlay" scene as far as the engine's foundation goes: the lit board of 15 ally and
// 15 enemy tiles, the board collider on the board layer, the game camera and a first HUD line.
// The battle content builds on it (BuildBoard) and replaces the placeholder boxes.
class FoundationScene {
public:
    static constexpr const char* kSceneName = "GamePlay";
    static void Register();  // with the scene manager, under kSceneName
    static void Build();
    // The pieces other scenes build on: daylight, camera and woods; the board alone (ground,
    // frame, tiles, middle line, collider, slot highlight), with or without the pointer probe;
    // the HUD's level caption.
    struct Board {
        GameObject* root = nullptr;
        GameObject* tiles = nullptr;
        Transform* highlight = nullptr;
    };
    static Camera* BuildEnvironment();
    static Board BuildBoard(bool withProbe = true);
    static Text* BuildHud();
};
