#pragma once
#include <memory>

#include "engine/Math.h"

struct Sprite;

// The HUD's pictures, drawn from shapes: pressable button faces (outline, bevel, face, gloss),
// the coin, the progress markers and their battle and boss icons, the settings gear, the card
// stack and the advertisement badge. Buttons are built for their size, so that the outline
// and the bevel keep the same thickness on wide and square buttons.
class HudSprites {
public:
    // `size` in canvas units; the bevel is the darker band under the face that makes it pressable.
    static std::shared_ptr<Sprite> ButtonFace(Color face, Vec2 size);
    static std::shared_ptr<Sprite> Panel(Color fill, float radius = 0.5f);
    static std::shared_ptr<Sprite> Coin();
    static std::shared_ptr<Sprite> MarkerBase();
    static std::shared_ptr<Sprite> MarkerReached();
    static std::shared_ptr<Sprite> BattleIcon();
    static std::shared_ptr<Sprite> BossIcon();
    static std::shared_ptr<Sprite> Gear();
    static std::shared_ptr<Sprite> Cards();
    static std::shared_ptr<Sprite> PlayBadge();
};
