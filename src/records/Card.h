#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/ui/Sprite.h"
#include "records/Enums.h"

// One entry of a card catalogue; `id` is its index there, which is the unit level - 1.
struct Card {
    int32_t id = 0;
    CharacterType type = CharacterType::DINOSAUR;
    std::string name;
    std::shared_ptr<Sprite> lockSprite;
    std::shared_ptr<Sprite> activeSprite;
    int32_t hp = 0;
    int32_t atk = 0;
};
// The pictures are built in code, so only the numbers and the name are text.
RUMBLOX_JSON_RECORD(Card, id, type, name, hp, atk)
