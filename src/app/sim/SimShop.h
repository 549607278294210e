// The four purchase buttons of the preparation HUD, pressed as the player presses them.
#pragma once
#include <cstdint>
#include <string>

#include "records/Enums.h"

class GameObject;

class SimShop {
public:
    enum class Pay { COINS, AD };

    struct Outcome {
        bool bought = false;
        int32_t slot = -1;    // where the unit landed, -1 when none did (a full board)
        float price = 0;      // coins charged
        float nextPrice = 0;  // the kind's offered price afterwards
    };

    static GameObject* ButtonOf(CharacterType kind, Pay pay);
    // Whether the button is on screen and can be pressed; when not, `why` says why.
    static bool ButtonShown(CharacterType kind, Pay pay, std::string& why);
    // Presses the button (call only when it is shown).
    static Outcome Buy(CharacterType kind, Pay pay);
};
