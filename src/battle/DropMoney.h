// A floating coin label of one hit. The battle only sets its text (and the amount in it); how it rises, fades and
// goes back to its pool belongs to the label template.
#pragma once
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

class DropMoney : public Component {
public:
    Text* money = nullptr;
    float amount = 0;  // the coins written into `money`
};
