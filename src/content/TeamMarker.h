#pragma once
#include <memory>

#include "engine/Component.h"

class BattleObj;
class MeshRenderer;
struct Material;

// A coloured disc under a unit: blue for the player's side, red for the enemy's. Both sides
// share one template per kind and level, so the side is only known once the battle has set the
// unit up; the marker follows it every frame and hides with the unit's death.
class TeamMarker : public Component {
public:
    BattleObj* unit = nullptr;
    MeshRenderer* disc = nullptr;
    void LateUpdate() override;

    // Adds the disc under `unit`'s root, sized to its footprint.
    static TeamMarker* Attach(BattleObj* unit, float radius);
    static const std::shared_ptr<Material>& AllyMaterial();
    static const std::shared_ptr<Material>& EnemyMaterial();
};
