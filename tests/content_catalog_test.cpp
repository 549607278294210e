// The card catalogues of the game scene and their pictures.
#include <gtest/gtest.h>

#include <set>

#include "content/CardCatalog.h"
#include "content/ContentSprites.h"
#include "content/DinoFigure.h"
#include "content/WarriorFigure.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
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

// The meshes of the figure a unit of this kind and level is built with.
std::set<const Mesh*> FigureMeshes(CharacterType kind, int lv) {
    GameObject* root = GameObject::Create("reference", nullptr, false);
    if (kind == CharacterType::DINOSAUR)
        DinoFigure::Build(&root->transform, lv);
    else
        WarriorFigure::Build(&root->transform, lv);
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    std::set<const Mesh*> meshes;
    for (const MeshRenderer* r : renderers) meshes.insert(r->mesh.get());
    GameObject::Destroy(root);
    return meshes;
}

// Every card pictures its own unit: the 3D figure of that kind at that level, unlocked in its
// colours, locked as a flat dark silhouette with a lock over it; without a renderer (headless)
// each keeps a flat drawing, the locked one with the lock too.
TEST(ContentCatalogTest, CardPicturesArePortraitsOfTheUnitsOwnFigure) {
    Engine::Reset();
    for (const std::vector<Card>& cards : {CardCatalog::Dinos(), CardCatalog::Characters()}) {
        std::set<std::set<const Mesh*>> figures;
        for (const Card& card : cards) {
            SCOPED_TRACE(card.name);
            const SpritePortrait* active = card.activeSprite->Portrait().get();
            const SpritePortrait* locked = card.lockSprite->Portrait().get();
            ASSERT_TRUE(active && locked);
            std::set<const Mesh*> pictured, shadowed;
            for (const auto& part : active->parts) pictured.insert(part.mesh.get());
            for (const auto& part : locked->parts) shadowed.insert(part.mesh.get());
            EXPECT_EQ(pictured, FigureMeshes(card.type, card.id + 1));
            EXPECT_EQ(shadowed, pictured);
            figures.insert(pictured);
            EXPECT_FALSE(active->silhouette);
            EXPECT_TRUE(locked->silhouette);
            EXPECT_LT(locked->silhouetteColor.r + locked->silhouetteColor.g + locked->silhouetteColor.b, 0.4f);
            EXPECT_TRUE(active->overlay.empty());
            EXPECT_FALSE(locked->overlay.empty()) << "the lock";
            // The camera looks at the figure from in front of it (figures face +z).
            EXPECT_GT(active->eye.z, active->target.z);
            EXPECT_EQ(card.lockSprite->shapes.size(),
                      ContentSprites::Card(card.type, card.id + 1, true)->shapes.size() + locked->overlay.size());
            EXPECT_EQ(card.activeSprite->shapes.size(), ContentSprites::Card(card.type, card.id + 1, false)->shapes.size());
        }
        EXPECT_EQ(figures.size(), 10u) << "each level its own figure";
    }
    Engine::Reset();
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
