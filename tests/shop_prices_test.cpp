// Unit prices: the 10 % rise of a coin purchase, the catch-up at a new level, and the short
// number format of every amount the HUD shows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hud_fixture.h"
#include "progress/Util.h"

using namespace hud_test;

TEST_F(HudTest, EachRiseIsTenPercentOfTheStoredPriceFloored) {
    const float series[] = {176, 193, 212, 233, 256, 281, 309, 339, 372, 409, 449, 493};
    for (bool isDino : {true, false}) {
        SCOPED_TRACE(isDino ? "dinosaur" : "character");
        Again();
        BuildShopLevel(2, 0);
        for (float expected : series) {
            ui().IncreaseCardPrice(isDino);
            EXPECT_EQ(isDino ? ui().dinoPrice : ui().charPrice, expected);
            EXPECT_EQ(isDino ? config().GetDinoPrice() : config().GetCharPrice(), expected);
            EXPECT_EQ((isDino ? ui().textDinoPrice : ui().textCharPrice)->text,
                      Util::ConvertNumber(expected));
        }
        // The other kind keeps its price, and its label shows it.
        EXPECT_EQ(isDino ? ui().charPrice : ui().dinoPrice, 160);
        EXPECT_EQ(isDino ? config().GetCharPrice() : config().GetDinoPrice(), 160);
        EXPECT_EQ((isDino ? ui().textCharPrice : ui().textDinoPrice)->text, "160");
    }
}

TEST_F(HudTest, RaisedPriceStaysOfferedWhenTheStoreClampsIt) {
    BuildShopLevel(2, 0, 3e16f, 160);
    scene.rc->ClampCoin = 1;
    scene.rc->ClampDinoPrice = 1;
    ui().IncreaseCardPrice(true);
    EXPECT_EQ(ui().dinoPrice, std::floor(3e16f * 1.1f));
    EXPECT_EQ(config().GetDinoPrice(), 2.5e16f);
    EXPECT_EQ(ui().textDinoPrice->text, "33000T");
}

TEST_F(HudTest, NewLevelPricesCatchUpWithTheBalanceKeepingTheirRatio) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float balance, dino, character;
        float newDino, newChar;
    };
    const Case cases[] = {
        {1000, 160, 160, 416, 416},  // a tie counts the dinosaur as the dearer one
        {1000, 176, 160, 416, 378}, {1000, 160, 176, 378, 416},
        {600, 500, 300, 500, 300},                              // 250 is below the dearer price: unchanged
        {387, 160, 160, 161, 161},  {384, 160, 160, 160, 160},  // exactly the dearer price: unchanged
        {nan, 170, 160, 170, 160},  {0, 160, 160, 160, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", prices " + std::to_string(c.dino) + " / " +
                     std::to_string(c.character));
        Again();
        BuildShopLevel(2, 0);
        SetWallet(c.balance, c.dino, c.character);
        // The offered prices come from the store, not from what the fields held before.
        ui().dinoPrice = ui().charPrice = 1;
        ui().UpdateCardPrice();
        EXPECT_EQ(ui().dinoPrice, c.newDino);
        EXPECT_EQ(ui().charPrice, c.newChar);
        EXPECT_EQ(config().GetDinoPrice(), c.newDino);
        EXPECT_EQ(config().GetCharPrice(), c.newChar);
        EXPECT_EQ(ui().textDinoPrice->text, Util::ConvertNumber(c.newDino));
        EXPECT_EQ(ui().textCharPrice->text, Util::ConvertNumber(c.newChar));
    }
}

TEST_F(HudTest, CatchUpRunsAtStartAndAfterAWinButNotOnAReplay) {
    PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
    PlayerPrefs::SetFloat("coin", 1000);
    BuildHud({Level({}, {Dino(1, 0)}), Level({}, {Dino(1, 0)}), Level({}, {Dino(1, 0)})}, 0);
    EXPECT_EQ(ui().dinoPrice, 416) << "the battle manager's first frame";
    EXPECT_EQ(config().GetCharPrice(), 416);

    PlayerPrefs::SetFloat("coin", 2000);
    bm().ReloadLevel();
    EXPECT_EQ(ui().dinoPrice, 416);
    EXPECT_EQ(config().GetDinoPrice(), 416);

    bm().NextLevel();
    EXPECT_EQ(ui().dinoPrice, 833);
    // 416 x (833 / 416) in floats lands just below 833.
    EXPECT_EQ(ui().charPrice, 832);
    EXPECT_EQ(ui().textDinoPrice->text, "833");
}

TEST_F(HudTest, EveryAmountOnTheHudUsesTheShortNumberFormat) {
    struct Case {
        float amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {0.5f, "0"},       {9999.9f, "9999"}, {10000, "10K"}, {15500, "15K"},
        {9999999, "9999K"}, {12345678, "12M"}, {1.5e10f, "15B"},  {1e13f, "10T"}, {1e17f, "100000T"},
    };
    BuildShopLevel(2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The coin total through the battle manager's refresh, as after a purchase.
        PlayerPrefs::SetFloat("coin", c.amount);
        bm().UpdateCoin();
        EXPECT_EQ(ui().textCoin->text, c.text);
        // Both price labels, written by the catch-up (a balance of 0 keeps the stored prices).
        SetWallet(0, c.amount, c.amount);
        ui().UpdateCardPrice();
        EXPECT_EQ(ui().textDinoPrice->text, c.text);
        EXPECT_EQ(ui().textCharPrice->text, c.text);
    }
}
