// The router: progress markers, popups as fresh copies of their templates, the new-card wait,
// and the result screen's opening and closing tweens.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "hud_fixture.h"
#include "log_capture.h"

using namespace hud_test;

namespace {
// 50 designed levels: every tenth a boss, the fourth of each block without an icon.
std::vector<LvData> FiftyLevels() {
    std::vector<LvData> levels;
    // The last argument is the level's icon kind: 2 gives a boss icon, 0 none and 1 a battle icon.
    // So indices 9, 19 and on to 49 are bosses, and 3, 13 and on to 43 have no icon.
    for (int i = 0; i < 50; ++i)
        levels.push_back(Level({}, {Dino(1, 0)}, i % 10 == 9 ? 2 : i % 10 == 3 ? 0 : 1));
    return levels;
}

// What one progress marker displays, as plain values, so a whole marker is compared in one
// expectation.
struct Marker {
    bool reached, battle, boss;
    bool operator==(const Marker& o) const {
        return reached == o.reached && battle == o.battle && boss == o.boss;
    }
};
// Lets a failed comparison print the three flags by name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Marker& m) {
    return os << "{reached " << m.reached << ", battle " << m.battle << ", boss " << m.boss << "}";
}
// Reads each icon's own active flag, so a switched-off parent does not alter the result.
Marker Look(const ProgressItem& item) {
    return {item.image->enabled(), item.battleIcon->activeSelf(), item.bossIcon->activeSelf()};
}
}  // namespace

TEST_F(HudTest, ProgressRowShowsTheBlockOfTheStoredLevelWithItsIcons) {
    const Marker kNone{false, false, false};
    struct Case {
        int storedLv;
        int reachedUpTo;  // markers 0..reachedUpTo show the reached look; -1: none
        bool icons;       // the block lies inside the design
    };
    // Stored level 13 lies in the block 10 to 19, so markers 0 to 3 are reached. Level 49 fills
    // the last designed block, while 57 belongs to 50 to 59, past the fifty levels, so its row
    // stays blank.
    const Case cases[] = {{0, 0, true}, {13, 3, true}, {49, 9, true}, {57, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.storedLv));
        Again();
        BuildHud(FiftyLevels(), c.storedLv);
        // The row is refreshed by the lay-out; start every marker in the opposite look.
        for (ProgressItem* item : ui().liProgressItem) {
            // No expected marker has both icons on, so a marker the refresh skips is sure to fail
            // the comparison.
            item->image->SetEnabled(!item->image->enabled());
            item->battleIcon->SetActive(true);
            item->bossIcon->SetActive(true);
        }
        bm().ReloadLevel();
        ASSERT_EQ(ui().liProgressItem.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("marker " + std::to_string(i));
            Marker expected = kNone;
            if (c.icons) {
                // Marker 3 shows no icon even when it is reached, since the reached look and the
                // icons are checked independently.
                expected.battle = i != 3 && i != 9;
                expected.boss = i == 9;
                expected.reached = i <= c.reachedUpTo;
            }
            EXPECT_EQ(Look(*ui().liProgressItem[static_cast<size_t>(i)]), expected);
        }
    }
}

TEST_F(HudTest, ProgressMarkersBeyondTheDesignOrTheBlockAreNeverReached) {
    struct Case {
        const char* what;
        int levels;
        // Marker i stands for level 10 + i here. Markers 0 to 2 are levels 10 to 12 and reached.
        // With 15 levels, marker 5 would be level 15, one past the last index, so it and those
        // after it are blank.
        std::vector<Marker> expected;  // twelve markers at stored level 12
    };
    const Marker reached{true, true, false}, ahead{false, true, false}, none{false, false, false};
    const Case cases[] = {
        {"design of 25: the two extra markers show the next block, never reached",
         25,
         {reached, reached, reached, ahead, ahead, ahead, ahead, ahead, ahead, ahead, ahead, ahead}},
        {"design of 15: levels 15 and on do not exist",
         15,
         {reached, reached, reached, ahead, ahead, none, none, none, none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        // Wired by hand because BuildHud always adds ten markers, and this test needs two more
        // than a block holds.
        Build(std::vector<LvData>(static_cast<size_t>(c.levels), Level({}, {Dino(1, 0)}, 1)), 12);
        WireHud(ui(), 12);
        ui().UpdateProgressItem();
        ASSERT_EQ(ui().liProgressItem.size(), 12u);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(Look(*ui().liProgressItem[i]), c.expected[i]) << "marker " << i;
    }
}

TEST_F(HudTest, EveryOpeningIsAFreshCopyThatClosesOnItsOwn) {
    RecordingAudio audio;
    struct Case {
        const char* name;
        // A pointer to member, so the same steps run against each of the three opening methods.
        void (UIController::*open)();
        bool sound;
    };
    const Case cases[] = {
        {"CardUI", &UIController::ShowUICard, true},
        {"SettingUI", &UIController::ShowSettingUI, true},
        {"rateUI", &UIController::ShowRateUI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        // Lives for one pass of the loop, so its template is unregistered before the next case
        // registers another name.
        ScopedPopupTemplate popup(c.name);
        BuildHud({Level({}, {Dino(1, 0)})}, 0);
        // Drops whatever played during the build, leaving only the sounds of the openings to
        // count.
        audio.played.clear();
        (ui().*c.open)();
        (ui().*c.open)();
        std::vector<TestPopup*> open = Popups(ui());
        ASSERT_EQ(open.size(), 2u) << "two quick taps open two popups";
        EXPECT_NE(open[0], open[1]);
        EXPECT_EQ(popup.made, 2);
        for (TestPopup* p : open) {
            EXPECT_TRUE(p->gameObject->activeInHierarchy());
            EXPECT_EQ(p->transform()->parent(), ui().transform());
            EXPECT_EQ(p->transform()->localPosition(), (Vec3{0, 12, 0})) << "the template's own placement";
        }
        EXPECT_EQ(audio.Count("button"), c.sound ? 2 : 0);

        open[0]->Close();
        // Destruction is given a frame to finish before the children are listed again. From here
        // open[0] must not be used.
        Frames(1);
        ASSERT_EQ(Popups(ui()).size(), 1u);
        EXPECT_EQ(Popups(ui())[0], open[1]);
        (ui().*c.open)();
        EXPECT_EQ(popup.made, 3) << "never a reused copy";
        EXPECT_EQ(Popups(ui()).size(), 2u);
    }
}

TEST_F(HudTest, MissingPopupTemplateIsLoggedAndChangesNothing) {
    RecordingAudio audio;
    BuildHud({Level({}, {Dino(1, 0)})}, 0);
    // Taken after the widgets are wired, so any extra child must come from a popup.
    const size_t children = ui().transform()->children().size();
    LogCapture log;
    ui().ShowUICard();
    ui().ShowNewCardUI(BattleTestScene::MakeCard(2, CharacterType::DINOSAUR, 60, 12));
    // Outlasts the 0.4 s wait of the new-card popup, so its failed load is in the log before the
    // checks.
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains("Prefabs/CardUI"));
    EXPECT_TRUE(log.Contains("Prefabs/NewCardUI"));
    EXPECT_EQ(ui().transform()->children().size(), children);
    EXPECT_EQ(audio.Count("button"), 0);
}

TEST_F(HudTest, NewCardPopupOpensAfterFourTenthsOfASecondWithItsCard) {
    RecordingAudio audio;
    ScopedPopupTemplate popup("NewCardUI");
    BuildHud({Level({}, {Dino(1, 0)})}, 0);
    const Card first = BattleTestScene::MakeCard(2, CharacterType::DINOSAUR, 60, 12);
    const Card second = BattleTestScene::MakeCard(3, CharacterType::CHARACTER, 60, 12);
    ui().ShowNewCardUI(first);
    Seconds(0.1f);
    ui().ShowNewCardUI(second);
    // Time is now 0.36 s. The first popup is due at 0.4 s and the second, asked for at 0.1 s, at
    // 0.5 s. The next steps stop at 0.42 s, with one open, and at 0.52 s, with both, so a second
    // request neither restarts nor replaces the first wait.
    Seconds(0.26f);
    EXPECT_TRUE(Popups(ui()).empty()) << "0.36 s after the first merge";
    Seconds(0.06f);
    ASSERT_EQ(Popups(ui()).size(), 1u);
    Seconds(0.1f);
    std::vector<TestPopup*> open = Popups(ui());
    ASSERT_EQ(open.size(), 2u) << "two merges in a row show two popups";
    ASSERT_EQ(open[0]->cards.size(), 1u);
    EXPECT_EQ(open[0]->cards[0].id, first.id);
    EXPECT_EQ(open[0]->cards[0].type, first.type);
    ASSERT_EQ(open[1]->cards.size(), 1u);
    EXPECT_EQ(open[1]->cards[0].type, CharacterType::CHARACTER);
    EXPECT_TRUE(open[1]->gameObject->activeInHierarchy());
    EXPECT_EQ(audio.Count("button"), 0);
}

TEST_F(HudTest, ResultScreenGrowsInWhileItFillsAndShrinksAwayWhenHidden) {
    BuildHud({Level({Dino(1, 12)}, {Dino(1, 0)})}, 0);
    UIResult* screen = WireResult(ui());
    bm().coinEarn = 40;
    const float before = config().GetCoin();

    ui().ShowUIResult();
    EXPECT_TRUE(screen->gameObject->activeSelf());
    EXPECT_EQ(screen->transform()->localScale(), Vec3::Zero());
    EXPECT_EQ(config().GetCoin(), before + 400) << "Show ran at once: the battle's coins are paid";
    EXPECT_EQ(screen->textCoinEarn->text, "400");
    Seconds(0.12f);
    const float half = screen->transform()->localScale().x;
    // Loose bounds: they require growth to be under way but unfinished, without fixing the easing
    // curve.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 1);
    Seconds(0.16f);
    EXPECT_EQ(screen->transform()->localScale(), Vec3::One());

    ui().HideUIResult();
    Seconds(0.12f);
    // The object has to stay active while it shrinks, and is switched off only once the tween
    // ends.
    EXPECT_TRUE(screen->gameObject->activeSelf());
    EXPECT_LT(screen->transform()->localScale().x, 1);
    Seconds(0.16f);
    EXPECT_FALSE(screen->gameObject->activeSelf());
    EXPECT_EQ(screen->transform()->localScale(), Vec3::Zero());

    // Opened again while a hide is still shrinking: the screen stays open.
    ui().ShowUIResult();
    Seconds(0.3f);
    ui().HideUIResult();
    Seconds(0.1f);
    ui().ShowUIResult();
    // Long enough for both the interrupted hide and the new growth to run out, so a leftover hide
    // step that switched the screen off would be caught here.
    Seconds(0.4f);
    EXPECT_TRUE(screen->gameObject->activeSelf());
    EXPECT_EQ(screen->transform()->localScale(), Vec3::One());
    // One opening in the first part and two in the second; hiding does not lower the count.
    EXPECT_EQ(ui().resultShowCount, 3);
}
