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
constexpr float kOpen = 0.3f;
}  // namespace

class SettingsTest : public ResultTest {
protected:
    Transform* icon = nullptr;
    // The router on a 1080 x 1920 canvas with the settings button at its top right.
    void BuildHud() {
        BuildScreen();
        Screen::Set(1080, 1920, 440);
        auto* canvas = scene.ui->gameObject->AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};
        scene.ui->gameObject->AddComponent<RectTransform>()->Stretch();
        icon = &UiKit::At("btnSetting", scene.ui->transform(), {-80, -80}, {124, 124}, {1, 1})->transform;
        scene.ui->settingIcon = icon;
    }
    SettingUI* ShowSettings() {
        scene.ui->ShowSettingUI();
        Frames(1);  // the popup opens itself on its first frame
        return SettingUI::instance;
    }
};

TEST_F(SettingsTest, SoundSwitchTogglesStoresAndIsHeardOnlyWhenTurnedOn) {
    struct Case {
        bool startOn;
        int stored;
        int buttonSounds;  // heard at the press
    };
    const Case cases[] = {{true, 0, 0}, {false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOn ? "sound on" : "sound off");
        Fresh();
        BuildHud();
        if (!c.startOn) scene.gc->TurnOffSound();
        SettingUI* popup = ShowSettings();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->soundOnState->activeSelf(), c.startOn);
        EXPECT_EQ(popup->soundOffState->activeSelf(), !c.startOn);

        RecordingAudio audio;
        ButtonOf(GameObject::Find(PopupBuilders::kSoundSwitch))->Click();
        EXPECT_EQ(scene.gc->isTurnOnSound, !c.startOn);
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
    EXPECT_LT(popup->transform()->localScale.x, 0.2f);
    EXPECT_GT(rt->anchoredPosition.x, 460 * 0.8f);
    EXPECT_LE(rt->anchoredPosition.x, 460);
    EXPECT_GT(rt->anchoredPosition.y, 880 * 0.8f);
    EXPECT_LE(rt->anchoredPosition.y, 880);
    Seconds(kOpen);
    EXPECT_FLOAT_EQ(popup->transform()->localScale.x, 1);
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));

    scene.ui->ShowSettingUI();
    Frames(1);
    EXPECT_EQ(Live<SettingUI>().size(), 2u) << "copies are never reused";
}

TEST_F(SettingsTest, CloseFliesBackIntoTheButtonThenDestroysTheCopy) {
    BuildHud();
    SettingUI* popup = ShowSettings();
    Seconds(kOpen);
    RecordingAudio audio;
    GameObject* copy = popup->gameObject;
    ButtonOf(copy->transform.Find("panel/btnClose")->gameObject)->Click();
    EXPECT_EQ(audio.Count("button"), 1);
    Seconds(kOpen - 0.04f);
    ASSERT_EQ(Live<SettingUI>().size(), 1u) << "still closing";
    auto* rt = popup->GetComponent<RectTransform>();
    EXPECT_GT(rt->anchoredPosition.x, 400);
    EXPECT_LT(popup->transform()->localScale.x, 0.1f);
    Seconds(0.06f);
    EXPECT_TRUE(Live<SettingUI>().empty());
    EXPECT_EQ(SettingUI::instance, nullptr);
}
