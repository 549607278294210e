// The player's progress between launches. Everything lives in the prefs store and is read and
// written there on every call, so every screen sees the current values without notification.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"
#include "records/AllyData.h"
#include "records/BObjDetail.h"
#include "records/Card.h"

class GlobalConfig : public Component {
public:
    static inline GlobalConfig* instance = nullptr;

    bool testNotchDevices = false;
    std::shared_ptr<Sprite> spHpAlly;
    std::shared_ptr<Sprite> spHpEnemy;
    std::vector<Card> liDinoCard;  // index = unit level - 1
    std::vector<Card> liCharCard;
    bool isTurnOnSound = true;

    // The ally board in slot order, from the battle's slot list. The battle manager installs
    // it; SaveAllyData writes nothing while there is none.
    static inline std::function<AllyData()> allyBoardSource;
    // One unit of the saved board: its kind name, level and slot.
    static BObjData SavedUnit(const BObjDetail& detail, int32_t posIndex);

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Values read from the store are outside input: each getter repairs a value no game could
    // have written (a level outside 0..kMaxStoredLv, a balance or price that is negative, not a
    // number or infinite) to a safe one, writes that back and logs it once.
    static constexpr int32_t kMaxStoredLv = 1'000'000;
    static constexpr float kDefaultPrice = 160.0f;

    int32_t GetLv();
    void IncreaseLv();
    float GetCoin();
    void UpdateCoin(float change);
    float GetDinoPrice();
    float GetCharPrice();
    void SetDinoPrice(float value);
    void SetCharPrice(float value);

    void SaveAllyData();
    std::optional<AllyData> LoadAllyData();

    void TurnOnSound();
    void TurnOffSound();
    void SetUnlockDefaultCharacter();
    void SetUpNotification();

private:
    static float ClampPrice(float value);
    float GetPrice(const char* key);
    bool savedBoardChecked_ = false;
    std::string lastReportedBoard_;
};
