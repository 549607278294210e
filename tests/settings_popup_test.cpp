// The settings popup: opened through the router as a fresh copy that flies out of the settings
// button and grows in, its sound switch, and its close that flies back and destroys the copy.
#include <gtest/gtest.h>

#include "content/UiKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/AttributionSdk.h"
#include "mobkit/EventPipeline.h"
#include "result_fixture.h"
#include "screens/SettingUI.h"

using namespace result_test;

namespace {
// Seconds the tests allow for the popup to finish opening. The close test measures the way back
// with the same length.
constexpr float kOpen = 0.3f;
}  // namespace

class SettingsTest : public ResultTest {
protected:
    Transform* icon = nullptr;
    // The router on a 1080 x 1920 canvas with the settings button at its top right.
    void BuildHud() {
        // Must come first: the lines below hang the canvas and the button on the router it
        // creates.
        BuildScreen();
        // Same size as the canvas reference resolution, so canvas units equal screen pixels and
        // the positions expected in the tests need no scaling.
        Screen::Set(1080, 1920, 440);
        auto* canvas = scene.ui->gameObject->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};
        scene.ui->gameObject->AddComponent<RectTransform>()->Stretch();
        icon = &UiKit::At("btnSetting", scene.ui->transform(), {-80, -80}, {124, 124}, {1, 1})->transform;
        scene.ui->settingIcon = icon;
    }
    // Needs BuildHud first. The result is whatever instance the popup registered, so callers check
    // it for null before use.
    SettingUI* ShowSettings() {
        scene.ui->ShowSettingUI();
        Frames(1);  // the popup opens itself on its first frame
        return SettingUI::instance;
    }
};

// Runs the switch once from each starting state in a fresh scene, comparing what the popup shows,
// what the game controller holds and what is stored.
TEST_F(SettingsTest, SoundSwitchTogglesStoresAndIsHeardOnlyWhenTurnedOn) {
    struct Case {
        bool startOn;
        int stored;
        int buttonSounds;  // heard at the press
    };
    // Starting with sound on, the press stores 0 and is silent; starting with it off, the press
    // stores 1 and is heard once.
    const Case cases[] = {{true, 0, 0}, {false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOn ? "sound on" : "sound off");
        Fresh();
        BuildHud();
        // Set before the popup opens, so that the check after opening proves the popup reads the
        // current state.
        if (!c.startOn) scene.gc->TurnOffSound();
        SettingUI* popup = ShowSettings();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->soundOnState->activeSelf(), c.startOn);
        EXPECT_EQ(popup->soundOffState->activeSelf(), !c.startOn);

        // Recording starts after the popup is open, otherwise the settings button's own sound
        // would be counted too.
        RecordingAudio audio;
        ButtonOf(GameObject::Find(PopupBuilders::kSoundSwitch))->Click();
        EXPECT_EQ(scene.gc->isTurnOnSound, !c.startOn);
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_turn_on_sound, -1), c.stored);
        EXPECT_EQ(popup->soundOnState->activeSelf(), !c.startOn);
        EXPECT_EQ(popup->soundOffState->activeSelf(), c.startOn);
        EXPECT_EQ(audio.Count("button"), c.buttonSounds);
    }
}

// Analytics are on until the player says no; the answer is stored and holds in the next popup.
TEST_F(SettingsTest, AnalyticsSwitchIsOnByDefaultAndTheAnswerIsStored) {
    BuildHud();
    SettingUI* popup = ShowSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->analyticsOnState->activeSelf());
    EXPECT_FALSE(popup->analyticsOffState->activeSelf());
    // Shows that events do reach the outbox while the switch is on; without this the later zero
    // counts would prove nothing.
    Mobkit::AttributionSdk::SendEvent("before");
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 1);

    ButtonOf(GameObject::Find(PopupBuilders::kAnalyticsSwitch))->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(Mobkit::EventPipeline::kSwitchKey, -1), 0);
    EXPECT_FALSE(popup->analyticsOnState->activeSelf());
    EXPECT_TRUE(popup->analyticsOffState->activeSelf());
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 0) << "what had not left is dropped";
    Mobkit::AttributionSdk::SendEvent("after");
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 0) << "nothing more is queued";

    popup->Close();
    // Gives the first copy time to fly back and go, so that the search by name below finds the
    // switch of the new copy.
    Frames(30);
    SettingUI* again = ShowSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->analyticsOffState->activeSelf());
    ButtonOf(GameObject::Find(PopupBuilders::kAnalyticsSwitch))->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(Mobkit::EventPipeline::kSwitchKey, -1), 1);
}

TEST_F(SettingsTest, EachPressOpensAFreshCopyThatFliesOutOfTheButton) {
    BuildHud();
    RecordingAudio audio;
    SettingUI* popup = ShowSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(audio.Count("button"), 1) << "the settings button sounds";
    auto* rt = popup->GetComponent<RectTransform>();
    // The popup's centre starts on the button's centre: (1080 - 80, 1920 - 80) from (540, 960).
    EXPECT_LT(popup->transform()->localScale().x, 0.2f);
    // One frame into the flight the popup may have covered at most a fifth of the way: x lies in
    // 368 to 460 and y in 704 to 880.
    EXPECT_GT(rt->anchoredPosition.x, 460 * 0.8f);
    EXPECT_LE(rt->anchoredPosition.x, 460);
    EXPECT_GT(rt->anchoredPosition.y, 880 * 0.8f);
    EXPECT_LE(rt->anchoredPosition.y, 880);
    Seconds(kOpen);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));

    // The first copy is still open here, so two live popups show that a second press does not
    // bring the old one back.
    scene.ui->ShowSettingUI();
    Frames(1);
    EXPECT_EQ(Live<SettingUI>().size(), 2u) << "copies are never reused";
}

TEST_F(SettingsTest, CloseFliesBackIntoTheButtonThenDestroysTheCopy) {
    BuildHud();
    SettingUI* popup = ShowSettings();
    Seconds(kOpen);
    // Created after opening, so the single sound counted is that of the close button.
    RecordingAudio audio;
    GameObject* copy = popup->gameObject;
    ButtonOf(copy->transform.Find("panel/btnClose")->gameObject)->Click();
    EXPECT_EQ(audio.Count("button"), 1);
    // 0.26 s into the closing the copy must still exist, small and near the button. The further
    // 0.06 s makes 0.32 s, just past the full length, when it must be gone.
    Seconds(kOpen - 0.04f);
    // Stops the test if the copy went too early, since the lines below read through its pointer.
    ASSERT_EQ(Live<SettingUI>().size(), 1u) << "still closing";
    auto* rt = popup->GetComponent<RectTransform>();
    EXPECT_GT(rt->anchoredPosition.x, 400);
    EXPECT_LT(popup->transform()->localScale().x, 0.1f);
    Seconds(0.06f);
    EXPECT_TRUE(Live<SettingUI>().empty());
    EXPECT_EQ(SettingUI::instance, nullptr);
}

// Each row shows its icon, its label and its switch side by side inside the row: a long label
// shrinks into the room between them instead of running under the icon. The analytics row
// has an icon of its own, not the speaker.
TEST_F(SettingsTest, RowsKeepIconLabelAndSwitchApartAndEachRowHasItsOwnIcon) {
    BuildHud();
    ShowSettings();
    // The rectangles are measured once the popup is at full size and at rest.
    Seconds(kOpen);
    const auto rectOf = [](const Transform* t) {
        return t->gameObject->GetComponent<RectTransform>()->ScreenRect();
    };
    // Shared edges count as inside, so a part may fill its row exactly.
    const auto inside = [](const Rect& a, const Rect& outer) {
        return a.x >= outer.x && a.y >= outer.y && a.x + a.width <= outer.x + outer.width &&
               a.y + a.height <= outer.y + outer.height;
    };
    // A gap along one axis is enough, and touching counts as apart: x 0 with width 10 is apart
    // from a rectangle starting at x 10.
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    // First index is the row, 0 sound and 1 analytics; second is the state, 0 on and 1 off.
    std::string iconNames[2][2];
    const char* switches[] = {PopupBuilders::kSoundSwitch, PopupBuilders::kAnalyticsSwitch};
    for (int r = 0; r < 2; ++r) {
        const std::string name = switches[r];
        SCOPED_TRACE(name);
        // The lookups rest on names built from the switch's name: the row adds "Row", the switch
        // inside it has the plain name, and its two states add "On" and "Off". Renaming one of
        // these objects breaks the test.
        GameObject* row = GameObject::Find(name + "Row");
        ASSERT_NE(row, nullptr);
        const Transform* label = row->transform.Find("text");
        const Transform* toggle = row->transform.Find(name);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(toggle, nullptr);
        const Rect rowRect = rectOf(&row->transform), labelRect = rectOf(label), toggleRect = rectOf(toggle);
        EXPECT_TRUE(inside(labelRect, rowRect));
        EXPECT_TRUE(inside(toggleRect, rowRect));
        EXPECT_TRUE(apart(labelRect, toggleRect));
        // Both states are measured, whichever one the switch is in, so a misplaced icon cannot
        // hide behind the current setting.
        for (int s = 0; s < 2; ++s) {
            const Transform* icon = toggle->Find(name + (s == 0 ? "On" : "Off") + "/icon");
            ASSERT_NE(icon, nullptr);
            const Rect iconRect = rectOf(icon);
            EXPECT_TRUE(inside(iconRect, rowRect)) << "the icon hangs out of the row";
            EXPECT_TRUE(apart(iconRect, labelRect)) << "the label runs under the icon";
            EXPECT_TRUE(apart(iconRect, toggleRect));
            iconNames[r][s] = icon->gameObject->GetComponent<Image>()->sprite->name;
        }
    }
    // Rows are compared state by state, on with on and off with off.
    EXPECT_NE(iconNames[0][0], iconNames[1][0]);
    EXPECT_NE(iconNames[0][1], iconNames[1][1]);
    EXPECT_NE(iconNames[1][0], iconNames[1][1]) << "the analytics icon shows whether it is on";
}
