// Kind names, unlock flags and the short number format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Prefs.h"
#include "prefs_test_util.h"
#include "progress/GameDefine.h"
#include "progress/Util.h"

namespace {

// Checks how amounts are shortened for display, how kind names and unlock flags turn into prefixes
// and stored keys, and which attack price a level gets. Several tests walk a local table of inputs
// and expected results, and print the input when a row fails. The unlock test is the one that
// writes preferences, so it sets up a scoped store before its first access. The last test pins the
// shared name constants, among them the two level prefixes that the kind lookup is also expected
// to return.
TEST(ConvertNumber, ShortFormOfEveryRange) {
    const float inf = std::numeric_limits<float>::infinity();
    // Digits are cut off, not rounded up: 9999999 reads 9999K and 9999.9 reads 9999. Below 10000
    // the cut goes downwards, so -0.5 becomes -1 while 0.5 becomes 0.
    struct Case {
        float number;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {0.5f, "0"},
        {-0.0f, "0"},
        {-0.5f, "-1"},
        {-200.0f, "-200"},
        {-20000.0f, "-20000"},  // everything below 10000 is written whole
        {176.0f, "176"},
        {9999.9f, "9999"},
        {10000.0f, "10K"},
        {15500.0f, "15K"},
        {9999999.0f, "9999K"},
        {1e7f, "10M"},
        {12345678.0f, "12M"},
        {9.99e9f, "9990M"},
        {1e10f, "10B"},
        {1.5e10f, "15B"},
        {1e13f, "10T"},
        {1e17f, "100000T"},
        {1.4e17f, "140000T"},
        {9.99e17f, "999000T"},  // the longest suffix form
        {1e18f, "1e18"},        // from here on a power of ten, the mantissa cut to one decimal
        {2.19e26f, "2.1e26"},
        {3e25f, "3e25"},
        {3.4e38f, "3.4e38"},
        {-1e7f, "-10M"},  // large negatives read like large positives
        {-3e30f, "-3e30"},
        {inf, "InfinityT"},
        {std::numeric_limits<float>::quiet_NaN(), "NaNT"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::ConvertNumber(c.number), c.text) << c.number;
}

// The loop grows by a factor of 1.37 and stops when the product overflows to infinity. Stepping to
// the neighbour nearer zero adds values just under the sampled ones. Eight characters is exactly
// what the longest suffix form needs with a sign, as in -999000T.
TEST(ConvertNumber, EveryFiniteAmountFitsInAFewCharacters) {
    // Every magnitude from 1 to the largest float, both signs.
    for (float f = 1; std::isfinite(f); f *= 1.37f)
        for (float v : {f, -f, std::nextafter(f, 0.0f)})
            EXPECT_LE(Util::ConvertNumber(v).size(), 8u) << v << " -> " << Util::ConvertNumber(v);
    EXPECT_LE(Util::ConvertNumber(std::numeric_limits<float>::max()).size(), 8u);
    EXPECT_LE(Util::ConvertNumber(std::numeric_limits<float>::lowest()).size(), 8u);
}

// Only the exact text DINOSAUR selects the dinosaur kind. Other spellings fall back to the
// character kind instead of failing, so a misspelt name goes unnoticed here. Prefix and kind are
// checked together because both lookups must agree on the same text.
TEST(Util, KindNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* type;
        const char* prefix;
        CharacterType kind;
    } cases[] = {
        {"DINOSAUR", "DinoLv", CharacterType::DINOSAUR},
        {"CHARACTER", "CharacterLv", CharacterType::CHARACTER},
        {"Dinosaur", "CharacterLv", CharacterType::CHARACTER},
        {"dinosaur", "CharacterLv", CharacterType::CHARACTER},
        {"DINO", "CharacterLv", CharacterType::CHARACTER},
        {"DINOSAURS", "CharacterLv", CharacterType::CHARACTER},
        {"", "CharacterLv", CharacterType::CHARACTER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Util::GetPrefixByType(c.type), c.prefix) << c.type;
        EXPECT_EQ(Util::ConvertCharacterType(c.type), c.kind) << c.type;
    }
    EXPECT_EQ(Util::TypeName(CharacterType::DINOSAUR), "DINOSAUR");
    EXPECT_EQ(Util::TypeName(CharacterType::CHARACTER), "CHARACTER");
}

TEST(Util, UnlockFlagsAreExactlyOne) {
    ScopedMemoryPrefs prefs;
    EXPECT_EQ(Util::UnlockKey(CharacterType::DINOSAUR, 0), "DinoUnlock0");
    EXPECT_EQ(Util::UnlockKey(CharacterType::CHARACTER, 9), "CharUnlock9");
    EXPECT_FALSE(Util::IsUnlock(CharacterType::DINOSAUR, 3));
    Util::SetUnlock(CharacterType::DINOSAUR, 3);
    EXPECT_TRUE(Util::IsUnlock(CharacterType::DINOSAUR, 3));
    // Reading the raw key ties SetUnlock to the key text and to the stored value 1, which existing
    // saves depend on.
    EXPECT_EQ(PlayerPrefs::GetInt("DinoUnlock3"), 1);
    EXPECT_FALSE(Util::IsUnlock(CharacterType::CHARACTER, 3)) << "each kind has its own flags";
    // A flag counts as set at exactly 1, so a test for non-zero would wrongly accept the 2 here
    // and the -1 below.
    PlayerPrefs::SetInt("CharUnlock4", 2);
    EXPECT_FALSE(Util::IsUnlock(CharacterType::CHARACTER, 4));
    PlayerPrefs::SetInt("CharUnlock5", -1);
    EXPECT_FALSE(Util::IsUnlock(CharacterType::CHARACTER, 5));
}

TEST(Util, AttackPriceGrowsWithTheLevelUpToTheLimit) {
    // The price is 100 times the level, with the level held to 1..20: 7 gives 700, 45 is treated
    // as 20 and gives 2000, and -3 is treated as 1 and gives 100.
    struct Case {
        int32_t lv;
        float price;
    } cases[] = {{-3, 100}, {0, 100}, {1, 100}, {7, 700}, {20, 2000}, {45, 2000}};
    for (const auto& c : cases) EXPECT_EQ(Util::GetAtkPrice(c.lv), c.price) << c.lv;
}

TEST(GameDefine, NamesOfPoolsTemplatesAndKeys) {
    EXPECT_EQ(GameDefine::prefix_dino + std::to_string(1), "DinoLv1");
    EXPECT_EQ(GameDefine::prefix_character + std::to_string(10), "CharacterLv10");
    EXPECT_EQ(GameDefine::prefix_bullet, "BulletLv");
    EXPECT_EQ(GameDefine::drop_money, "DropMoney");
    EXPECT_EQ(GameDefine::templatePath + GameDefine::cardUI, "Prefabs/CardUI");
    EXPECT_EQ(GameDefine::templatePath + GameDefine::newCardUI, "Prefabs/NewCardUI");
    EXPECT_EQ(GameDefine::templatePath + GameDefine::settingUI, "Prefabs/SettingUI");
    EXPECT_EQ(GameDefine::templatePath + GameDefine::rateUI, "Prefabs/rateUI");
    EXPECT_EQ(GameDefine::ally_data, "AllyData");
    EXPECT_EQ(GameDefine::is_set_up_notification, "is_set_up_notification");
}

}  // namespace
