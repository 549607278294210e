// The card collection: every card of both kinds on two tabs, dinosaurs first. Both lists are
// built once, on the popup's first frame, from the unlock flags as they are then; the popup
// flies out of the HUD's card button and back into it, and the button gives its attention
// pulse once the popup has shrunk into it.
#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "records/Card.h"

class CardItem;

class CardUI : public Component {
public:
    // Makes one cell (a copy of the cell template carrying a CardItem) under `parent`, inactive.
    std::function<CardItem*(Transform* parent)> cardItemTemplate;
    GameObject* dinoCards = nullptr;
    GameObject* charCards = nullptr;
    GameObject* tagDino = nullptr;
    GameObject* tagChar = nullptr;
    Transform* dinoContainer = nullptr;
    Transform* charContainer = nullptr;
    ScrollRect* dinoScroll = nullptr;

    static constexpr float kTweenSeconds = 0.3f;

    void Start() override { Init(); }

    void OnClickDinoTag();
    void OnClickCharTag();
    void OnClickClose();

    void Init();
    void InitDinoCard();
    void InitCharCard();
    void SwitchTab(bool isDino);
    void Show();
    void Hide();

    // The cells, in list order, for tools and tests.
    const std::vector<CardItem*>& dinoItems() const { return dinoItems_; }
    const std::vector<CardItem*>& charItems() const { return charItems_; }

private:
    void Fill(const std::vector<Card>& cards, Transform* container, std::vector<CardItem*>& out);
    std::vector<CardItem*> dinoItems_, charItems_;
};
