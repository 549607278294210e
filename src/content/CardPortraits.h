#pragma once
#include <memory>

#include "records/Enums.h"

struct Sprite;
struct SpritePortrait;

// The card pictures: the unlocked one is a portrait of the unit's own 3D figure at that level,
// the locked one the same figure as a dark silhouette under a lock. Both carry the flat
// drawing of the unit as their shapes, for back ends that draw no portraits. Built once per
// kind and level and shared.
class CardPortraits {
public:
    static std::shared_ptr<Sprite> Active(CharacterType kind, int lv);
    static std::shared_ptr<Sprite> Locked(CharacterType kind, int lv);
    // The figure as the portraits picture it (parts, camera): built once per kind and level.
    static std::shared_ptr<const SpritePortrait> Figure(CharacterType kind, int lv, bool silhouette);
};
