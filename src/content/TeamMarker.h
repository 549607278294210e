#pragma once
#include <memory>

#include "engine/Component.h"

class BattleObj;
class MeshRenderer;
struct Material;

// Which side a unit is on, at a glance: a coloured disc under it (blue for the player's side,
// red for the enemy's) and, for enemies, a red war banner on a pole at its back, so the sides
// read apart without telling colours. Both sides share one template per kind and level, so
// the side is only known once the battle has set the unit up; the marker follows it every
// frame and hides with the unit's death. It also lifts the hp bar of every second slot a
// little, so that the bars of neighbours in a melee do not lie on top of each other.
class TeamMarker : public Component {
public:
    BattleObj* unit = nullptr;
    MeshRenderer* disc = nullptr;
    GameObject* banner = nullptr;
    GameObject* hpObj = nullptr;
    float hpHeight = 0;  // the bar's height as built
    void LateUpdate() override;

    // Adds the disc and the banner under `unit`'s root, sized to its footprint and height.
    static TeamMarker* Attach(BattleObj* unit, float radius, float height = 1, GameObject* hpObj = nullptr);
    static const std::shared_ptr<Material>& AllyMaterial();
    static const std::shared_ptr<Material>& EnemyMaterial();
};
