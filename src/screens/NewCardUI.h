// The new-card moment: a dimmed screen and the card just unlocked, under "NEW DINOSAUR" or
// "NEW WARRIOR". It grows in where it stands; closed, the card flies into the HUD's card
// button on its own, without the dim, and the button pulses.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "screens/ICardPopup.h"

class NewCardUI : public Component, public ICardPopup {
public:
    GameObject* bg = nullptr;
    Text* title = nullptr;
    Text* cardName = nullptr;
    Image* iconActive = nullptr;
    Text* textHp = nullptr;
    Text* textAtk = nullptr;

    static constexpr float kTweenSeconds = 0.3f;

    void Init(const Card& card) override;
    void OnClickClose();
    void Show();
    void Hide();
};
