#pragma once
#include <memory>

#include "records/Enums.h"

struct Sprite;

// The pictures of the battle content, drawn from shapes: hp bar fills per side, the bar's
// back, the level badge, and the card pictures of each kind and level. Each is built once and
// shared.
class ContentSprites {
public:
    static std::shared_ptr<Sprite> HpAlly();
    static std::shared_ptr<Sprite> HpEnemy();
    static std::shared_ptr<Sprite> HpBack();
    static std::shared_ptr<Sprite> Badge(int lv);
    static std::shared_ptr<Sprite> Card(CharacterType kind, int lv, bool locked);
};
