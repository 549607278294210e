// The four purchase buttons of the preparation HUD, as the scenario runner presses them.
//
// STAND-IN until the HUD's shop lands: Buy runs the buttons' sequence through the operations
// that exist (the battle manager's slot choice and bought-unit creation, the progress store's
// balance and prices), and ButtonShown applies the buttons' visibility rule. When the HUD
// issue brings OnClickSpawn...Coin/Ads, Buy becomes a press on the shown button and the rest
// of this class goes away. A rewarded advertisement is taken as watched at once: the ads
// layer is not built yet.
#pragma once
#include <cstdint>
#include <string>

#include "records/Enums.h"

class SimShop {
public:
    enum class Pay { COINS, AD };

    struct Outcome {
        bool bought = false;
        int32_t slot = -1;    // where the unit landed, -1 when the board was full
        float price = 0;      // charged (0 for an advertisement)
        float nextPrice = 0;  // the kind's price after the purchase
    };

    // Whether the button is on screen now; when it is not, `why` says so.
    static bool ButtonShown(CharacterType kind, Pay pay, std::string& why);
    // Presses the button (call only when it is shown).
    static Outcome Buy(CharacterType kind, Pay pay);
};
