// The four purchase buttons of the preparation HUD, pressed as the player presses them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/Enums.h"

class BattleObj;

class SimShop {
public:
    enum class Pay { COINS, AD };

    struct Outcome {
        bool bought = false;
        int32_t slot = -1;    // where the unit landed, -1 when none did (a full board)
        float price = 0;      // coins charged
        float nextPrice = 0;  // the kind's offered price afterwards
    };

    // The button's name for SimButtons: buyDinoCoin, buyDinoAds, buyCharCoin, buyCharAds.
    static std::string ButtonName(CharacterType kind, Pay pay);
    // Whether `button` is one of the four purchase buttons; if so, which.
    static bool IsPurchase(const std::string& button, CharacterType& kind, Pay& pay);
    // What a press did, read off the board and the store: call `Before` just before the press
    // and `After` right after it.
    struct Watch {
        std::vector<BattleObj*> board;
        float coin = 0;
    };
    static Watch Before();
    static Outcome After(const Watch& before, CharacterType kind);
};
