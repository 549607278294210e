// Kind-name and unlock helpers, the short number format of every amount shown and the attack price.
#pragma once
#include <cstdint>
#include <string>

#include "records/Enums.h"

class Util {
public:
    // "DinoLv" for the exact kind name "DINOSAUR", "CharacterLv" for any other text.
    static const std::string& GetPrefixByType(const std::string& type);
    static CharacterType ConvertCharacterType(const std::string& type);
    // The kind name written into records: "DINOSAUR" or "CHARACTER".
    static std::string TypeName(CharacterType type);

    static bool IsUnlock(CharacterType type, int32_t id);
    static void SetUnlock(CharacterType type, int32_t id);
    static std::string UnlockKey(CharacterType type, int32_t id);

    // 15500 -> "15K", 12345678 -> "12M"; whole numbers only, never rounded up.
    static std::string ConvertNumber(float number);

    // The divisor that turns damage into dropped coins at level index `lv`.
    static float GetAtkPrice(int32_t lv);
};
