// One marker of the HUD's level progress row.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

class ProgressItem : public Component {
public:
    Image* image = nullptr;  // the reached look, enabled for the levels already reached in the block
    GameObject* battleIcon = nullptr;
    GameObject* bossIcon = nullptr;
    GameObject* current = nullptr;  // the glow behind the marker of the level being played
};
