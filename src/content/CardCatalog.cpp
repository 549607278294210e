/*
 * Holds the cards' names and numbers in two fixed tables and turns either into a list of cards
 * through one shared builder. Each call builds a new list, so a caller can change its own without
 * touching the tables.
 */
#include "content/CardCatalog.h"

#include "content/CardPortraits.h"

namespace {
struct Row {
    const char* name;
    int32_t hp, atk;
};

// Rounded from 120 hp / 12 atk (dinosaurs) and 70 hp / 15 atk (warriors) times 2.1 per level;
// tune them with the scenario runner rather than by hand.
constexpr Row kDinoRows[CardCatalog::kCards] = {
    {"Hatchling", 120, 12},     {"Raptor", 250, 25},       {"Spikeback", 530, 53},
    {"Stomper", 1100, 110},     {"Razorjaw", 2300, 230},   {"Thunderhorn", 4900, 490},
    {"Blazeclaw", 10000, 1000}, {"Goldfang", 22000, 2200}, {"Shadow Rex", 45000, 4500},
    {"Titan Rex", 95000, 9500},
};
// The rounding keeps a merge slightly profitable: two Recruits total 140 hp and 30 atk, while one
// Scout has 150 and 32.
constexpr Row kCharRows[CardCatalog::kCards] = {
    {"Recruit", 70, 15},        {"Scout", 150, 32},         {"Ranger", 310, 66},
    {"Sharpshooter", 650, 140}, {"Blaster", 1400, 290},     {"Vanguard", 2900, 610},
    {"Commando", 6000, 1300},   {"Gunmaster", 12500, 2700}, {"Night Ops", 26500, 5700},
    {"Legend", 55500, 12000},
};

std::vector<Card> Build(CharacterType kind, const Row (&rows)[CardCatalog::kCards]) {
    std::vector<Card> cards;
    cards.reserve(CardCatalog::kCards);
    for (int i = 0; i < CardCatalog::kCards; ++i) {
        Card c;
        c.id = i;
        c.type = kind;
        c.name = rows[i].name;
        c.hp = rows[i].hp;
        c.atk = rows[i].atk;
        // Portraits are numbered by level from 1 while ids start at 0, so the card with id 0 takes
        // portrait 1. Row order therefore decides both the id and the picture.
        c.lockSprite = CardPortraits::Locked(kind, i + 1);
        c.activeSprite = CardPortraits::Active(kind, i + 1);
        cards.push_back(std::move(c));
    }
    return cards;
}
}  // namespace

std::vector<Card> CardCatalog::Dinos() {
    return Build(CharacterType::DINOSAUR, kDinoRows);
}

std::vector<Card> CardCatalog::Characters() {
    return Build(CharacterType::CHARACTER, kCharRows);
}
