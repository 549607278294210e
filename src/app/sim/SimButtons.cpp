/*
 * Turns a button name into a simulated touch, and a refused touch into an explanation. A fixed
 * table pairs each name with a function that finds the object and one that says why it is hidden.
 * Look measures what was found, and CoveredBy asks the event system's hit test what lies on top at
 * its centre. Press first waits for moving screens, then checks both, and only then queues pointer
 * down and up with a frame after each. The functions that feed the dump use the same measurements
 * but run no frame.
 */
#include "app/sim/SimButtons.h"

#include <algorithm>
#include <cmath>

#include "app/sim/SimAds.h"
#include "app/sim/SimArgs.h"
#include "app/sim/SimCards.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimState.h"
#include "content/CardPopupBuilders.h"
#include "content/PopupBuilders.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/EventPipeline.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "screens/CardUI.h"
#include "screens/NewCardUI.h"
#include "screens/RateUI.h"
#include "screens/SettingUI.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"

namespace {
// Popups open and close in 0.3 s, the result screen in 0.25 s, a HUD button swells for
// 0.45 s: a second covers them all.
constexpr int32_t kGrowFrames = SimGame::kFramesPerSecond;

std::string Amount(float v) {
    return Json::Dump(Json::Value(v));
}

UIController* Ui() {
    return UIController::instance;
}

UIResult* ResultScreen() {
    return Ui() ? Ui()->uiResult : nullptr;
}

bool ResultScreenOpen() {
    UIResult* screen = ResultScreen();
    return screen && screen->gameObject->activeInHierarchy();
}

// Searches depth first, each child's whole subtree before its next sibling, and returns the first
// match. The root itself is not compared. Inactive objects are found too, since whether a button
// shows is judged later by Look.
GameObject* Within(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (Transform* child : root->transform.children()) {
        if (child->gameObject->name == name) return child->gameObject;
        if (GameObject* found = Within(child->gameObject, name)) return found;
    }
    return nullptr;
}

GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject : nullptr;
}

GameObject* InSettings(const std::string& name) {
    return SettingUI::instance ? Within(SettingUI::instance->gameObject, name) : nullptr;
}

GameObject* InRate(const std::string& name) {
    return RateUI::instance ? Within(RateUI::instance->gameObject, name) : nullptr;
}

GameObject* InCards(const std::string& name) {
    CardUI* cards = SimCards::Collection();
    return cards ? Within(cards->gameObject, name) : nullptr;
}

GameObject* InNewCard(const std::string& name) {
    NewCardUI* card = SimCards::NewCard();
    return card ? Within(card->gameObject, name) : nullptr;
}

std::string Phase() {
    return "phase " + SimState::PhaseName();
}

std::string PurchaseSituation(bool isDino) {
    const UIController& ui = *Ui();
    GlobalConfig& progress = *GlobalConfig::instance;
    return " is not on screen (" + Phase() + ", level index " + std::to_string(progress.GetLv()) +
           ", balance " + Amount(progress.GetCoin()) + ", price " +
           Amount(isDino ? ui.dinoPrice : ui.charPrice) + ")";
}

std::string ResultSituation(bool noThanks) {
    const UIResult* screen = ResultScreen();
    // The order matters: the first test also covers a screen that is null, which the later ones
    // dereference. The last line is what remains, an open screen that is neither paying nor
    // holding the button back.
    if (!ResultScreenOpen()) return " is not on screen (the result screen is not open)";
    if (screen->isClaim) return " is not on screen (the bonus is being paid)";
    if (noThanks && !screen->btnNoThanks->activeSelf())
        return " is not on screen yet (it shows " +
               Json::Dump(Json::Value(RemoteConfig::instance->TimeDelayNoThank)) +
               " s after the result screen opens)";
    return " is not on screen (the result screen is closing)";
}

// A popup that exists although its button cannot be seen is taken to be on its way out, so `open`
// picks the closing text.
std::string PopupSituation(bool open, const std::string& popup) {
    return std::string(" is not on screen (the ") + popup +
           (open ? " popup is closing)" : " popup is not open)");
}

// One row of the table. Both functions are plain pointers that carry no state, so they look
// everything up afresh on each call and no pointer to an object of a closed popup is kept.
struct Entry {
    std::string name;
    std::string what;
    GameObject* (*find)();
    // Said after `what` when the button is not on screen: why, in the player's terms.
    std::string (*hidden)();
};

// One function per star number, because Entry holds plain function pointers and could not pass the
// number as an argument. StarButton<3> looks for the prefix followed by 3.
template <int Star>
GameObject* StarButton() {
    return InRate(PopupBuilders::kStarPrefix + std::to_string(Star));
}

std::string RateHidden() {
    return PopupSituation(RateUI::instance != nullptr, "rate");
}

std::string CardsHidden() {
    return PopupSituation(SimCards::Collection() != nullptr, "card collection");
}

std::string NewCardHidden() {
    return PopupSituation(SimCards::NewCard() != nullptr, "new-card");
}

std::string SettingsHidden() {
    return PopupSituation(SettingUI::instance != nullptr, "settings");
}

const std::vector<Entry>& Table() {
    // Built on the first call and never changed, so the pointers from EntryOf stay valid. The row
    // order is the order of Names and Pressable. The finders dereference Ui() unchecked because
    // Look calls them only when it is not null.
    static const std::vector<Entry> table = {
        {"fight", "the fight button", [] { return Ui()->btnFight; },
         [] { return " is not on screen (" + Phase() + ")"; }},
        {"buyDinoCoin", "the dinosaur coin button", [] { return Ui()->btnSpawnDinoCoin; },
         [] { return PurchaseSituation(true); }},
        {"buyDinoAds", "the dinosaur advertisement button", [] { return Ui()->btnSpawnDinoAds; },
         [] { return PurchaseSituation(true); }},
        {"buyCharCoin", "the character coin button", [] { return Ui()->btnSpawnCharCoin; },
         [] { return PurchaseSituation(false); }},
        {"buyCharAds", "the character advertisement button", [] { return Ui()->btnSpawnCharAds; },
         [] { return PurchaseSituation(false); }},
        {"cards", "the card button", [] { return ObjectOf(Ui()->cardIcon); },
         [] { return " is not on screen (" + Phase() + ")"; }},
        {"settings", "the settings button", [] { return ObjectOf(Ui()->settingIcon); },
         [] { return std::string(" is not on screen"); }},
        {"claim", "the claim button", [] { return ResultScreen() ? ResultScreen()->btnClaim : nullptr; },
         [] { return ResultSituation(false); }},
        {"noThanks", "the no-thanks button",
         [] { return ResultScreen() ? ResultScreen()->btnNoThanks : nullptr; },
         [] { return ResultSituation(true); }},
        {"sound", "the sound switch", [] { return InSettings(PopupBuilders::kSoundSwitch); }, SettingsHidden},
        {"analytics", "the analytics switch", [] { return InSettings(PopupBuilders::kAnalyticsSwitch); },
         SettingsHidden},
        {"settingsClose", "the settings popup's close button",
         [] { return InSettings(PopupBuilders::kClose); }, SettingsHidden},
        {"star1", "the first star", StarButton<1>, RateHidden},
        {"star2", "the second star", StarButton<2>, RateHidden},
        {"star3", "the third star", StarButton<3>, RateHidden},
        {"star4", "the fourth star", StarButton<4>, RateHidden},
        {"star5", "the fifth star", StarButton<5>, RateHidden},
        {"submit", "the rate popup's submit button", [] { return InRate(PopupBuilders::kSubmit); },
         RateHidden},
        {"rateClose", "the rate popup's close button", [] { return InRate(PopupBuilders::kClose); },
         RateHidden},
        {"adClose", "the advertisement's close button", [] { return SimAds::CloseButton(); },
         [] {
             const std::string shown = SimAds::OnScreen();
             return shown.empty() ? std::string(" is not on screen (no advertisement is up)")
                                  : " is not on screen yet (the " + SimAds::Describe() +
                                        " advertisement is still playing)";
         }},
        {"cardsDinoTab", "the collection's dinosaur tab", [] { return InCards(CardPopupBuilders::kTabDino); },
         CardsHidden},
        {"cardsCharTab", "the collection's warrior tab", [] { return InCards(CardPopupBuilders::kTabChar); },
         CardsHidden},
        {"cardsClose", "the collection's close button", [] { return InCards(CardPopupBuilders::kClose); },
         CardsHidden},
        {"newCardClose", "the new-card popup's close button",
         [] { return InNewCard(CardPopupBuilders::kClose); }, NewCardHidden},
    };
    return table;
}

const Entry* EntryOf(const std::string& name) {
    for (const Entry& e : Table())
        if (e.name == name) return &e;
    return nullptr;
}

// How a button looks to the player right now.
struct Sight {
    bool active = false;  // active, interactable, with a rectangle
    bool onScreen = false;
    // On-screen size over laid-out size, the smaller of the two ways: below 1 while something
    // on the way up is scaled down (a popup growing in or shrinking away, a pulse).
    float size = 0;
    Button* button = nullptr;
    Vec2 centre;

    // True already while the button grows, so Shown lists it; Press and Pressable also ask
    // opened(). At a size of 0.5 a button is shown but not opened.
    bool shown() const { return active && onScreen && size > 0; }
    // What a player waits for before pressing: the popup or button has (nearly) its size.
    bool opened() const { return size >= kOpened; }
    static constexpr float kOpened = 0.95f;
};

Sight Look(const Entry& entry) {
    Sight s;
    GameObject* go = Ui() ? entry.find() : nullptr;
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // If any one condition fails, the default Sight goes back, which is neither active nor shown.
    // A button under an inactive parent therefore counts as hidden.
    if (!button || !rt || !go->activeInHierarchy() || !button->IsInteractable()) return s;
    s.active = true;
    s.button = button;
    const Rect screen = rt->ScreenRect();
    s.centre = screen.Center();
    const Canvas* canvas = rt->canvas();
    // Laid-out sizes are in canvas units and ScreenRect is in pixels, so the canvas scale brings
    // them together. With a factor of 2, a 200 by 100 button fills 400 by 200 pixels and gets size
    // 1; drawn at 200 by 100 pixels inside a growing popup, it gets 0.5.
    const float k = canvas ? canvas->scaleFactor() : 1;
    const Rect full = rt->LocalRect();
    // An empty rectangle leaves size at 0, which avoids the division and keeps shown() false.
    if (full.width > 0 && full.height > 0)
        s.size = std::min(screen.width / (full.width * k), screen.height / (full.height * k));
    // Only the centre counts, since that is where Press touches; a button partly beyond the edge
    // still passes.
    s.onScreen = s.centre.x >= 0 && s.centre.y >= 0 && s.centre.x <= static_cast<float>(Screen::width) &&
                 s.centre.y <= static_cast<float>(Screen::height);
    return s;
}

// The screen, popup or tutorial piece a graphic belongs to, in the player's words; empty for
// none of them.
std::string OwnerOf(const Graphic* hit) {
    const Tutorial* tutorial = Tutorial::instance;
    // Walks from the graphic up to the root, so the nearest owner wins and a label deep inside a
    // popup still yields the popup.
    for (const Transform* t = hit->transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject;
        if (go->name == "[HouseAd]" || go->name == "[HouseAdContent]")
            return "the " + SimAds::Describe() + " advertisement";
        if (go->GetComponent<UIResult>()) return "the result screen";
        if (go->GetComponent<SettingUI>()) return "the settings popup";
        if (go->GetComponent<RateUI>()) return "the rate popup";
        if (go->GetComponent<CardUI>()) return "the card collection";
        if (go->GetComponent<NewCardUI>()) return "the new-card popup";
        if (tutorial && go == tutorial->blockBG) return "the tutorial's dimmed background";
        if (tutorial && go == tutorial->touchCatcher) return "the tutorial, waiting for the first touch";
    }
    return {};
}

// What a press at `p` reaches: a named button, a screen or popup, or the name of the object.
std::string ReachedAt(Vec2 p, const Button* except = nullptr) {
    Graphic* hit = EventSystem::RaycastTop(p);
    if (!hit) return "nothing that takes a press";
    // The topmost graphic may be a label or picture below the button's own object, so the button
    // is searched for up the parents.
    Button* reached = hit->GetComponentInParent<Button>();
    // Must come before the owner test: a button inside the settings popup would otherwise be
    // reported as covered by its own popup.
    if (reached && reached == except) return {};
    // The owner goes before the button's own name, so a touch on the sound switch reads as the
    // settings popup.
    if (std::string owner = OwnerOf(hit); !owner.empty()) return owner;
    for (const Entry& e : Table())
        if (reached && Look(e).button == reached) return e.what;
    return Json::Dump(Json::Value(hit->gameObject->name));
}

// What a press at the button's centre reaches instead of the button; empty when it reaches it.
std::string CoveredBy(const Sight& s) {
    return ReachedAt(s.centre, s.button);
}

// A screen or popup of the HUD canvas opening or closing: it scales from or to nothing (the
// settings popup flies at the same time), and a player waits for it to come to rest.
bool ScreensMoving() {
    // Looks at the UI's direct children only and skips inactive ones, whatever their scale. The
    // tolerance absorbs rounding: 0.9995 counts as rest, 0.99 as moving. Ui() must exist; Press
    // asks s.active first, which implies it.
    for (const Transform* child : Ui()->transform()->children()) {
        const Vec3 scale = child->localScale();
        if (child->gameObject->activeInHierarchy() &&
            (std::fabs(scale.x - 1) > 1e-3f || std::fabs(scale.y - 1) > 1e-3f))
            return true;
    }
    return false;
}

std::string Sees() {
    std::string list;
    for (const std::string& name : SimButtons::Pressable()) list += (list.empty() ? "" : ", ") + name;
    return "; the player can press: " + (list.empty() ? std::string("nothing") : list);
}
}  // namespace

const std::vector<std::string>& SimButtons::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : Table()) n.push_back(e.name);
        return n;
    }();
    return names;
}

bool SimButtons::Known(const std::string& name) {
    return EntryOf(name) != nullptr;
}

std::vector<std::string> SimButtons::Pressable() {
    std::vector<std::string> out;
    for (const Entry& e : Table()) {
        const Sight s = Look(e);
        if (s.shown() && s.opened() && CoveredBy(s).empty()) out.push_back(e.name);
    }
    return out;
}

int32_t SimButtons::WaitForScreensToSettle() {
    int32_t waited = 0;
    // If all is at rest already, no frame runs and 0 comes back. A screen that keeps moving ends
    // the wait after kGrowFrames without an error, so that result does not tell whether it
    // settled.
    while (ScreensMoving() && waited < kGrowFrames) {
        SimGame::Frames(1);
        ++waited;
    }
    return waited;
}

SimButtons::Pressed SimButtons::Press(const std::string& name) {
    const Entry* entry = EntryOf(name);
    if (!entry) throw ScriptError("no button is called " + Json::Dump(Json::Value(name)));
    Pressed pressed;
    // An interstitial over the screen: the player waits for its close button and closes it.
    if (name != "adClose" && SimAds::OnScreen() == "interstitial") {
        Json::Value ignored;
        // No frames are allowed for waiting, as the interstitial is known to be up. "adClose"
        // skips this branch because it is itself the press that closes the advertisement.
        pressed.waited += SimAds::CloseAd(SimAds::Close::NO_REWARD, 0, ignored);
        pressed.closedInterstitial = true;
    }
    Sight s = Look(*entry);
    // A player waits for a button to grow in and for the screens to come to rest before
    // pressing; a button that stays hidden is not waited for.
    while (s.active && (!s.opened() || ScreensMoving()) && pressed.waited < kGrowFrames) {
        SimGame::Frames(1);
        ++pressed.waited;
        // Looked at afresh after each frame, because the centre and size move with the popup
        // around the button. If the button vanishes meanwhile, s.active turns false, the loop ends
        // and the first check below reports it.
        s = Look(*entry);
    }
    const std::string waited = pressed.waited > 0 ? "; waited " + std::to_string(pressed.waited) +
                                                        " frames for the screens to settle"
                                                  : "";
    // A failed check throws before any pointer event is queued for this button. The hidden test
    // goes first, since an inactive Sight has size 0 and would otherwise be reported as not fully
    // grown.
    if (!s.active) throw ScriptError(entry->what + entry->hidden() + waited + Sees());
    if (!s.opened()) throw ScriptError(entry->what + " is still not at its full size" + waited + Sees());
    if (!s.onScreen) throw ScriptError(entry->what + " lies outside the screen" + Sees());
    const std::string cover = CoveredBy(s);
    if (!cover.empty()) throw ScriptError(entry->what + " is covered by " + cover + waited + Sees());

    pressed.at = s.centre;
    // Down and up go into separate frames, so pressedButton() can be read while the pointer is
    // still down.
    Input::QueuePointer(Input::EventType::Down, s.centre.x, s.centre.y);
    SimGame::Frames(1);
    // The hit test ran before this frame's own work; the frame may still have changed the screen.
    const Button* took = EventSystem::pressedButton();
    std::string instead;
    // Compares what really took the press with the button seen before it. `instead` stays empty
    // when they match; otherwise it names the button that took the press, if the table knows it.
    if (took != s.button) {
        instead = "nothing that takes a press";
        for (const Entry& e : Table())
            if (took && Look(e).button == took) instead = e.what;
    }
    // Released even when the press went elsewhere, so the pointer is not left down for the next
    // action; the error is thrown only afterwards.
    Input::QueuePointer(Input::EventType::Up, s.centre.x, s.centre.y);
    SimGame::Frames(1);
    // The two extra frames are those of down and up: after a wait of 18 the total is 20.
    pressed.frames = pressed.waited + 2;
    if (!instead.empty()) throw ScriptError("the press meant for " + entry->what + " went to " + instead);
    return pressed;
}

std::string SimButtons::Tap(Vec2 at) {
    // Asked before the touch, because the touch may close or move what it hits. Unlike Press, this
    // neither waits nor refuses: whatever lies at the point gets the touch.
    const std::string reached = ReachedAt(at);
    Input::QueuePointer(Input::EventType::Down, at.x, at.y);
    SimGame::Frames(1);
    Input::QueuePointer(Input::EventType::Up, at.x, at.y);
    SimGame::Frames(1);
    return reached;
}

Json::Value SimButtons::Shown() {
    Json::Value out = Json::Value::object();
    // Each name gets an entry, hidden ones false. A covered or still growing button is true here,
    // so true does not mean that Press would succeed at once.
    for (const Entry& e : Table()) out[e.name] = Look(e).shown();
    return out;
}

Json::Value SimButtons::Covered() {
    Json::Value out = Json::Value::object();
    for (const Entry& e : Table()) {
        const Sight s = Look(e);
        // Hidden buttons are left out, and so are those a press would reach, so an empty object
        // means that nothing shown is covered.
        if (!s.shown()) continue;
        const std::string cover = CoveredBy(s);
        if (!cover.empty()) out[e.name] = cover;
    }
    return out;
}

std::string SimButtons::TopPopup() {
    if (!Ui()) return {};
    const std::vector<Transform*>& children = Ui()->transform()->children();
    // Walked from the last child, the newest, so the first popup met is the one Popups lists last.
    // The names returned must stay the same as the ones given there.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const GameObject* go = (*it)->gameObject;
        if (!go->activeInHierarchy()) continue;
        if (go->GetComponent<SettingUI>()) return "settings";
        if (go->GetComponent<RateUI>()) return "rate";
        if (go->GetComponent<CardUI>()) return "cards";
        if (go->GetComponent<NewCardUI>()) return "newCard";
    }
    return {};
}

Json::Value SimButtons::Popups() {
    Json::Value out = Json::Value::array();
    if (!Ui()) return out;
    for (Transform* child : Ui()->transform()->children()) {
        const GameObject* go = child->gameObject;
        if (!go->activeInHierarchy()) continue;
        Json::Value p;
        if (go->GetComponent<SettingUI>()) {
            p["name"] = "settings";
            p["sound"] = GlobalConfig::instance->isTurnOnSound;
            p["analytics"] = Mobkit::EventPipeline::IsEnabled();
        } else if (const auto* rate = go->GetComponent<RateUI>()) {
            p["name"] = "rate";
            p["stars"] = rate->StarSelect();
        } else if (const auto* cards = go->GetComponent<CardUI>()) {
            p = SimCards::Describe(*cards);
        } else if (const auto* card = go->GetComponent<NewCardUI>()) {
            p = SimCards::Describe(*card);
        } else {
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}
