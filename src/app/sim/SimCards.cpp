/*
 * Finds the card popups among the UI's children, describes them for the dump and works the
 * collection by touch. Collection and NewCard look the popup up on each call, so no pointer is
 * kept between actions. PressCell and Scroll queue pointer events and run a frame after each, so
 * both advance the game, while the Describe functions and IsCell only read. A cell needs half its
 * height inside the list's viewport to be pressed, and Scroll reports cells by the same measure.
 */
#include "app/sim/SimCards.h"

#include <cmath>

#include "app/sim/SimArgs.h"
#include "app/sim/SimGame.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "screens/CardItem.h"
#include "screens/CardUI.h"
#include "screens/NewCardUI.h"
#include "screens/UIController.h"

namespace {
constexpr int kGlideFrames = 3 * SimGame::kFramesPerSecond;

template <class T>
T* Topmost() {
    if (!UIController::instance) return nullptr;
    // The loop does not stop at the first match: the last active child wins, which is the one
    // drawn on top. Destroyed objects are skipped so that a popup already closed is not handed
    // out.
    T* found = nullptr;
    for (Transform* child : UIController::instance->transform()->children()) {
        GameObject* go = child->gameObject;
        if (go->isDestroyed() || !go->activeInHierarchy()) continue;
        if (auto* p = go->GetComponent<T>()) found = p;
    }
    return found;
}

bool DinoTab(const CardUI& cards) {
    return cards.dinoCards && cards.dinoCards->activeInHierarchy();
}

// The scroll view of the page shown.
ScrollRect* ShownList(const CardUI& cards) {
    GameObject* page = DinoTab(cards) ? cards.dinoCards : cards.charCards;
    return page ? page->GetComponentInChildren<ScrollRect>() : nullptr;
}

// The share of a cell's rectangle that lies inside its list's viewport, 0 to 1.
float InView(const CardItem& item) {
    const auto* rt = item.GetComponent<RectTransform>();
    const ScrollRect* list = item.GetComponentInParent<ScrollRect>();
    const auto* vp = list ? list->GetComponent<RectTransform>() : nullptr;
    if (!rt || !vp) return 0;
    // Only height is compared. A cell from y 100 to 300 in a viewport from 150 to 900 shows 150 of
    // its 200, giving 0.75. A cell wholly outside makes y1 - y0 negative, which fmax turns into 0.
    const Rect c = rt->ScreenRect(), v = vp->ScreenRect();
    const float y0 = std::fmax(c.y, v.y), y1 = std::fmin(c.y + c.height, v.y + v.height);
    return c.height > 0 ? std::fmax(0.0f, y1 - y0) / c.height : 0;
}

Json::Value Cell(const CardItem& item, const Card& card) {
    Json::Value c;
    c["kind"] = Util::TypeName(card.type);
    c["lv"] = card.id + 1;
    c["name"] = item.itemName ? item.itemName->text : "";
    c["unlocked"] = item.activeState && item.activeState->activeSelf();
    c["hp"] = item.textHp ? item.textHp->text : "";
    c["atk"] = item.textAtk ? item.textAtk->text : "";
    // Rounded to hundredths for the dump only; PressCell uses the exact share, so 0.496 reads 0.5
    // here and is still refused there.
    c["inView"] = std::round(InView(item) * 100) / 100;
    return c;
}

std::string Say(const std::string& s) {
    return Json::Dump(Json::Value(s));
}
}  // namespace

CardUI* SimCards::Collection() {
    return Topmost<CardUI>();
}

NewCardUI* SimCards::NewCard() {
    return Topmost<NewCardUI>();
}

Json::Value SimCards::Describe(const CardUI& cards) {
    Json::Value p;
    p["name"] = "cards";
    p["tab"] = DinoTab(cards) ? "DINOSAUR" : "CHARACTER";
    if (const ScrollRect* list = ShownList(cards)) {
        p["scroll"] = list->content ? list->content->anchoredPosition.y : 0.0f;
        p["travel"] = list->Travel().y;
        p["scrolling"] = list->vertical;
    }
    const GlobalConfig& config = *GlobalConfig::instance;
    const bool dino = DinoTab(cards);
    const auto& items = dino ? cards.dinoItems() : cards.charItems();
    const auto& catalogue = dino ? config.liDinoCard : config.liCharCard;
    Json::Value cells = Json::Value::array();
    // Item and catalogue entry are paired by index, so both lists must keep the same order; the
    // shorter one ends the loop.
    for (size_t i = 0; i < items.size() && i < catalogue.size(); ++i) cells.push_back(Cell(*items[i], catalogue[i]));
    p["cells"] = std::move(cells);
    return p;
}

Json::Value SimCards::Describe(const NewCardUI& card) {
    Json::Value p;
    p["name"] = "newCard";
    p["title"] = card.title ? card.title->text : "";
    p["cardName"] = card.cardName ? card.cardName->text : "";
    p["hp"] = card.textHp ? card.textHp->text : "";
    p["atk"] = card.textAtk ? card.textAtk->text : "";
    p["dimmed"] = card.bg && card.bg->activeSelf();
    return p;
}

bool SimCards::IsCell(const std::string& name) {
    for (const char* prefix : {"dinoCard", "charCard"}) {
        const std::string p = prefix;
        if (name.rfind(p, 0) != 0) continue;
        // The rest of the name is compared as text, not as a number, so dinoCard10 passes but
        // dinoCard0, dinoCard01 and dinoCard11 do not.
        const std::string n = name.substr(p.size());
        for (int lv = 1; lv <= 10; ++lv)
            if (n == std::to_string(lv)) return true;
    }
    return false;
}

Vec2 SimCards::PressCell(const std::string& name) {
    // Expects a name that IsCell accepts: both prefixes are 8 characters long, and stoi throws its
    // own error, not a ScriptError, when no digits follow.
    const bool dino = name.rfind("dinoCard", 0) == 0;
    const int lv = std::stoi(name.substr(8));
    CardUI* cards = Collection();
    if (!cards) throw ScriptError("the card " + Say(name) + " is not on screen (the card collection is not open)");
    // A player waits for the collection to open before touching a card.
    for (int i = 0; i < SimGame::kFramesPerSecond && cards->transform()->localScale().x < 0.999f; ++i) SimGame::Frames(1);
    if (DinoTab(*cards) != dino)
        throw ScriptError("the card " + Say(name) + " is not on screen (the collection shows the " +
                          (dino ? "warrior" : "dinosaur") + " tab)");
    const auto& items = dino ? cards->dinoItems() : cards->charItems();
    if (static_cast<size_t>(lv) > items.size())
        throw ScriptError("the collection has no card " + Say(name));
    const CardItem& item = *items[static_cast<size_t>(lv - 1)];
    // Passing this test also proves that the cell has a rectangle and a scroll view above it,
    // because InView gives 0 without them; the lines below dereference both.
    if (InView(item) < 0.5f)
        throw ScriptError("the card " + Say(name) + " is scrolled out of the list's view (scroll first)");
    // The middle of the part of the cell that shows.
    const Rect r = item.GetComponent<RectTransform>()->ScreenRect();
    const Rect v = item.GetComponentInParent<ScrollRect>()->GetComponent<RectTransform>()->ScreenRect();
    const float y0 = std::fmax(r.y, v.y), y1 = std::fmin(r.y + r.height, v.y + v.height);
    // For a cell from y 100 to 300 and a viewport from 150 to 900 this is y 225, not the cell's
    // centre at 200.
    const Vec2 at{r.Center().x, (y0 + y1) * 0.5f};
    Graphic* hit = EventSystem::RaycastTop(at);
    // The topmost graphic must belong to this cell; otherwise the touch would land on something
    // else, so it is refused before any input is queued.
    if (!hit || !hit->transform()->IsChildOf(&item.gameObject->transform))
        throw ScriptError("the card " + Say(name) + " is covered by " +
                          (hit ? Say(hit->gameObject->name) : std::string("nothing that takes a press")));
    Input::QueuePointer(Input::EventType::Down, at.x, at.y);
    SimGame::Frames(1);
    Input::QueuePointer(Input::EventType::Up, at.x, at.y);
    SimGame::Frames(1);
    return at;
}

Json::Value SimCards::Scroll(float by, int moves) {
    CardUI* cards = Collection();
    if (!cards) throw ScriptError("there is no list to scroll (the card collection is not open)");
    ScrollRect* list = ShownList(*cards);
    if (!list || !list->content) throw ScriptError("the collection's page has no list");
    Json::Value out;
    out["tab"] = DinoTab(*cards) ? "DINOSAUR" : "CHARACTER";
    out["from"] = list->content->anchoredPosition.y;
    const Vec2 start = list->GetComponent<RectTransform>()->ScreenRect().Center();
    int frames = 0;
    // Each event gets its own frame, so the finger covers by / moves pixels per frame: 300 pixels
    // in 3 moves puts it 100, 200 and 300 above the start. A positive `by` drags upward.
    auto event = [&frames](Input::EventType type, Vec2 p) {
        Input::QueuePointer(type, p.x, p.y);
        SimGame::Frames(1);
        ++frames;
    };
    event(Input::EventType::Down, start);
    for (int i = 1; i <= moves; ++i)
        event(Input::EventType::Move, {start.x, start.y + by * static_cast<float>(i) / static_cast<float>(moves)});
    event(Input::EventType::Up, {start.x, start.y + by});
    out["pressAt"] = Json::Value::array({start.x, start.y});
    out["releaseAt"] = Json::Value::array({start.x, start.y + by});
    out["released"] = list->content->anchoredPosition.y;
    // Down, moves and up have used moves + 2 frames, so the limit leaves kGlideFrames for the
    // glide; a list still moving then is reported where it stands.
    while ((list->velocity.x != 0 || list->velocity.y != 0) && frames < moves + 2 + kGlideFrames) {
        SimGame::Frames(1);
        ++frames;
    }
    out["to"] = list->content->anchoredPosition.y;
    out["travel"] = list->Travel().y;
    out["frames"] = frames;
    Json::Value inView = Json::Value::array();
    const bool dino = DinoTab(*cards);
    const auto& items = dino ? cards->dinoItems() : cards->charItems();
    // The same half-height rule as in PressCell, so a cell listed here passes its view test as
    // long as the list stays put.
    for (size_t i = 0; i < items.size(); ++i)
        if (InView(*items[i]) >= 0.5f) inView.push_back((dino ? "dinoCard" : "charCard") + std::to_string(i + 1));
    out["inView"] = std::move(inView);
    return out;
}
