// The card catalogues of the game scene and their pictures.
#include <gtest/gtest.h>

#include <set>

#include "content/CardCatalog.h"
#include "content/ContentSprites.h"
#include "engine/ui/Sprite.h"

namespace {

struct Catalogue {
    const char* name;
    std::vector<Card> cards;
    CharacterType kind;
};

TEST(ContentCatalogTest, TenCardsPerKindWithIdsEqualToTheirIndex) {
    const Catalogue catalogues[] = {{"dinosaurs", CardCatalog::Dinos(), CharacterType::DINOSAUR},
                                    {"characters", CardCatalog::Characters(), CharacterType::CHARACTER}};
    for (const Catalogue& c : catalogues) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.cards.size(), 10u);
        std::set<std::string> names;
        for (size_t i = 0; i < c.cards.size(); ++i) {
            const Card& card = c.cards[i];
            EXPECT_EQ(card.id, static_cast<int32_t>(i));
            EXPECT_EQ(card.type, c.kind);
            EXPECT_FALSE(card.name.empty());
            names.insert(card.name);
            ASSERT_TRUE(card.lockSprite && card.activeSprite);
            EXPECT_NE(card.lockSprite, card.activeSprite);
            EXPECT_FALSE(card.activeSprite->shapes.empty());
        }
        EXPECT_EQ(names.size(), 10u) << "every card has its own name";
    }
}

// Two units of level n merge into one of level n + 1. In a fight, strength goes with hit points
// times damage and with the square of the number of units, so the merged unit must be worth
// more than 4 times one of level n — and a level is worth roughly double the one below.
TEST(ContentCatalogTest, StatsGrowSoThatMergingPays) {
    for (const std::vector<Card>& cards : {CardCatalog::Dinos(), CardCatalog::Characters()})
        for (size_t i = 1; i < cards.size(); ++i) {
            SCOPED_TRACE(cards[i].name);
            const Card &lower = cards[i - 1], &upper = cards[i];
            EXPECT_GT(upper.hp, lower.hp);
            EXPECT_GT(upper.atk, lower.atk);
            const double before = static_cast<double>(lower.hp) * lower.atk;
            const double after = static_cast<double>(upper.hp) * upper.atk;
            EXPECT_GT(after, 4.0 * before);
            EXPECT_LT(after, 5.5 * before) << "a merge should pay, not make lower levels worthless";
        }
}

TEST(ContentCatalogTest, DinosaursAreTankierAndWarriorsHitHarder) {
    const std::vector<Card> dinos = CardCatalog::Dinos(), chars = CardCatalog::Characters();
    for (size_t i = 0; i < dinos.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GT(dinos[i].hp, chars[i].hp);
        EXPECT_LT(dinos[i].atk, chars[i].atk);
    }
}

TEST(ContentCatalogTest, HpBarPicturesDifferBySide) {
    ASSERT_TRUE(ContentSprites::HpAlly() && ContentSprites::HpEnemy());
    EXPECT_NE(ContentSprites::HpAlly(), ContentSprites::HpEnemy());
    EXPECT_NE(ContentSprites::HpAlly()->shapes[0].color, ContentSprites::HpEnemy()->shapes[0].color);
    EXPECT_EQ(ContentSprites::HpAlly(), ContentSprites::HpAlly()) << "built once, shared";
    // A bad level still draws a badge (the nearest one).
    EXPECT_EQ(ContentSprites::Badge(0), ContentSprites::Badge(1));
    EXPECT_EQ(ContentSprites::Badge(11), ContentSprites::Badge(10));
}

}  // namespace
