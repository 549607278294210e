#pragma once

class Camera;
class GameObject;
class Transform;

// The ground the "GamePlay" scene stands on: daylight, camera and woods, and the board of 15
// ally and 15 enemy tiles with its collider on the board layer and the slot highlight.
class FoundationScene {
public:
    struct Board {
        GameObject* root = nullptr;
        GameObject* tiles = nullptr;
        Transform* highlight = nullptr;
    };
    static Camera* BuildEnvironment();
    static Board BuildBoard();
};
