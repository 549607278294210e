// Each player action reaches the store as one change, and laying out a level writes the
// saved board once, whole: a kill can then never keep part of an army or half a purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_fixture.h"

using namespace battle_test;

namespace {

MemoryPrefsStore& Store() {
    return static_cast<MemoryPrefsStore&>(PlayerPrefs::Store());
}

// What the store saw since `mark`: the keys written and the number of commits.
struct Since {
    size_t writes = Store().writes.size();
    int commits = Store().commitCount;
    std::vector<std::string> Keys() const {
        return {Store().writes.begin() + static_cast<long>(writes), Store().writes.end()};
    }
    int Count(const std::string& key) const {
        auto keys = Keys();
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
    int Commits() const { return Store().commitCount - commits; }
};

}  // namespace

TEST_F(BattleTest, LayingOutALevelWritesTheAlliesBoardOnceWhenComplete) {
    Since start;
    Build({Level({Dino(2, 5), Char(1, 12), Dino(1, 0)}, {Dino(3, 7), Char(10, 1)}),
           Level({}, {Dino(1, 2), Dino(1, 3)})});
    EXPECT_EQ(start.Count(GameDefine::ally_data), 1) << "not once per unit";
    EXPECT_EQ(SavedBoard(), R"({"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":0},)"
                            R"({"type":"DINOSAUR","lv":2,"posIndex":5},)"
                            R"({"type":"CHARACTER","lv":1,"posIndex":12}]})");

    // A level without allies takes the saved board back and does not write it again; its
    // enemies never reach the saved board.
    Since next;
    bm().NextLevel();
    EXPECT_EQ(bm().lv, 1);
    EXPECT_EQ(bm().liObjAlly.size(), 3u);
    EXPECT_EQ(next.Count(GameDefine::ally_data), 0);
    EXPECT_EQ(next.Commits(), 1) << "the new level, its board and the prices are one change";
    EXPECT_EQ(next.Count("lv"), 1);
    bm().ReloadLevel();
    EXPECT_EQ(next.Count(GameDefine::ally_data), 0);
    EXPECT_EQ(bm().liObjAlly.size(), 3u);
}

TEST_F(BattleTest, FirstLaunchPurchaseAndMergeAreEachOneCommit) {
    Since start;
    Build({Level({}, {Dino(1, 2)}), Level({}, {Dino(1, 2)}), Level({}, {Dino(1, 2)})}, 2);
    // The first launch: the flag, the starting coins and the first cards together.
    EXPECT_GE(start.Commits(), 1);
    ASSERT_EQ(PlayerPrefs::GetFloat("coin"), 500.0f);

    const float price = UIController::instance->dinoPrice;
    Since buy;
    UIController::instance->OnClickSpawnDinoCoin();
    EXPECT_EQ(buy.Commits(), 1);
    std::vector<std::string> keys = buy.Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"AllyData", "coin", "dinoPrice"}));
    EXPECT_EQ(PlayerPrefs::GetFloat("coin"), 500.0f - price);

    UIController::instance->OnClickSpawnDinoCoin();
    std::vector<int> dinos;
    for (int slot = 0; slot < 15; ++slot)
        if (On(slot)) dinos.push_back(slot);
    ASSERT_EQ(dinos.size(), 2u);
    Since merge;
    DragSlot(dinos[0], dinos[1]);
    ASSERT_EQ(On(dinos[1])->detail.lv, 2);
    EXPECT_EQ(merge.Commits(), 1);
    EXPECT_EQ(merge.Count(GameDefine::ally_data), 1);
    EXPECT_EQ(merge.Count("DinoUnlock1"), 1) << "the new card is part of the merge";
}
