#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "content/Palette.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

class Button;
class GameObject;
class Image;
class Text;
class Transform;

// Small pieces the result screen and the popups are assembled from. Positions and sizes are
// canvas units of the 1080-wide reference; `anchor` is a point of the parent's rectangle and
// the element's pivot is its own centre unless said otherwise.
class UiKit {
public:
    static constexpr Color kInk = Palette::kInk;  // outlines, shared with the HUD
    static constexpr Color kWhite = Palette::kWhite;

    static GameObject* At(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                          Vec2 anchor = {0.5f, 0.5f});
    static GameObject* Stretch(const std::string& name, Transform* parent, float inset = 0);
    // A picture; it catches the pointer only when asked (backdrops and button faces do).
    static Image* Paint(GameObject* go, std::shared_ptr<Sprite> sprite, Color tint = kWhite,
                        bool catches = false);
    // White text with a dark outline over the element's whole rectangle.
    static Text* Words(GameObject* go, const std::string& text, float size, Color color = kWhite);
    static Button* Press(GameObject* go, Image* face, std::function<void()> onClick);

    static std::shared_ptr<Sprite> Picture(const std::string& name,
                                           std::initializer_list<SpriteShape> shapes);

    // A full-screen popup: the dim backdrop that keeps presses off the game, a panel with a
    // title ribbon, and a round close button at the panel's top right. Returns the panel.
    static Transform* Popup(Transform* root, const std::string& title, Vec2 panelSize,
                            std::function<void()> onClose);
    // The round red close button with its cross, named "btnClose".
    static GameObject* CloseButton(Transform* parent, Vec2 pos, float size, Vec2 anchor,
                                   std::function<void()> onClick);
    // A ribbon banner: plate with folded tails, `face` coloured.
    static std::shared_ptr<Sprite> Ribbon(Color face);
};
