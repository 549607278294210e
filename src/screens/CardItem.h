// One cell of the card collection: the card's name, and either its unlocked group (picture,
// hit points, attack) or its locked group (locked picture). Everything is filled either way;
// the unlock test decides which group shows.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "records/Card.h"

class CardItem : public Component {
public:
    Text* itemName = nullptr;
    GameObject* activeState = nullptr;
    GameObject* lockState = nullptr;
    Image* iconActive = nullptr;
    Text* textHp = nullptr;
    Text* textAtk = nullptr;
    Image* iconLock = nullptr;

    void Init(const Card& card);
    bool isUnlocked() const { return isUnlock; }

private:
    bool isUnlock = false;
};
