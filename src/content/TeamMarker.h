#pragma once
#include <memory>

#include "engine/Component.h"

class BattleObj;
class CanvasGroup;
class Image;
class MeshRenderer;
struct Material;

// Which side a unit is on, at a glance: a coloured disc under it (blue for the player's side,
// red for the enemy's) and, for enemies, a red war banner on a pole at its back, so the sides
// read apart without telling colours. Both sides share one template per kind and level, so
// the side is only known once the battle has set the unit up; the marker follows it every
// frame and hides with the unit's death. It also keeps the hp bars of a melee readable: the
// bar of every second slot sits a little higher, so neighbours' bars do not lie on top of each
// other; in the fight a unit at full hp shows only its level badge, and a bar shows at full
// strength for a moment after each hit, then fades while the unit is left alone, so the eye
// goes to the units being hit. During the preparation every bar shows whole.
class TeamMarker : public Component {
public:
    BattleObj* unit = nullptr;
    MeshRenderer* disc = nullptr;
    GameObject* banner = nullptr;
    GameObject* hpObj = nullptr;
    float hpHeight = 0;  // the bar's height as built
    void LateUpdate() override;

    static constexpr float kHitShownSeconds = 1.2f;  // full strength after a hit
    static constexpr float kFadeSeconds = 0.4f;      // then down to kRestAlpha
    static constexpr float kRestAlpha = 0.35f;

    // Adds the disc and the banner under `unit`'s root, sized to its footprint and height.
    static TeamMarker* Attach(BattleObj* unit, float radius, float height = 1, GameObject* hpObj = nullptr);
    static const std::shared_ptr<Material>& AllyMaterial();
    static const std::shared_ptr<Material>& EnemyMaterial();

private:
    void FadeHpBar();
    CanvasGroup* hpGroup_ = nullptr;
    GameObject* hpBack_ = nullptr;
    Image* hpFill_ = nullptr;
    float lastFill_ = 1;
    float sinceHit_ = kHitShownSeconds + kFadeSeconds;
};
