#pragma once
#include <vector>

#include "records/Card.h"

// The two card catalogues of the game scene: ten cards per kind, index = level - 1. Hit
// points and attack grow about 2.1x per level, so one merged unit is worth a little more than
// the two it was made from; dinosaurs have the hit points, warriors the attack.
class CardCatalog {
public:
    static constexpr int kCards = 10;
    static std::vector<Card> Dinos();
    static std::vector<Card> Characters();
};
