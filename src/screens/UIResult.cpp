#include "screens/UIResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "battle/BattleManager.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "mobkit/AdsManager.h"
#include "progress/Economy.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"
#include "screens/SoundManager.h"
#include "screens/UIController.h"

void UIResult::Show() {
    GlobalConfig* progress = GlobalConfig::instance;
    BattleManager* battle = BattleManager::instance;
    const RemoteConfig* tunables = RemoteConfig::instance;

    Mobkit::AdsManager::Instance()->RequestInterstitialAd(nullptr, nullptr, progress->GetLv() + 1,
                                                          Mobkit::LevelDifficulty::Normal, "");
    isWin = battle->result == GAME_RESULT::WIN;
    victoryTitle->SetActive(isWin);
    defeatTitle->SetActive(!isWin);
    isClaim = false;
    leaving_ = false;

    coinEarn = Economy::Payout(battle->coinEarn, isWin, tunables->winBonusCoin, tunables->loseBonusCoin);
    textCoinEarn->text = Util::ConvertNumber(coinEarn);
    btnNoThank->gameObject->SetActive(false);
    revealRoutine_ = StartCoroutine(ShowBtnNoThank());
    // Paid before the player chooses anything, so quitting now keeps these coins.
    progress->UpdateCoin(coinEarn);
    btnClaim->SetActive(true);
    textLvComplete->gameObject->SetActive(isWin);
    textLvComplete->text = "Level Completed Bonus x" + GeneralNumber(tunables->winBonusCoin);
}

void UIResult::RotateArrow() {
    if (isClaim) return;
    Quat q = arrowHook->localRotation() * Quat::AngleAxis(kArrowSpeed * Time::deltaTime, Vec3::Forward());
    // Renormalised every frame: the arrow turns for as long as the screen is open.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0) q = {q.x / n, q.y / n, q.z / n, q.w / n};
    arrowHook->SetLocalRotation(q);
    UpdateCoinClaim();
}

float UIResult::DialAngle(float localZ) {
    return Economy::DialAngle(localZ);
}

bool UIResult::InWindow(const XBonus& segment, float dialAngle) {
    return Economy::InWindow(segment, dialAngle);
}

const XBonus* UIResult::FindSegment(const std::vector<XBonus>& segments, float dialAngle) {
    return Economy::FindSegment(segments, dialAngle);
}

void UIResult::UpdateCoinClaim() {
    // A gap between windows (or an empty dial) keeps the last bonus shown.
    const XBonus* segment = FindSegment(liXBonus, DialAngle(arrowHook->localEulerAngles().z));
    if (!segment) return;
    coinBonus = Economy::Bonus(coinEarn, *segment);
    if (shownClaim_ == coinBonus && textCoinClaim->text == shownClaimText_) return;
    shownClaim_ = coinBonus;
    shownClaimText_ = Util::ConvertNumber(coinBonus);
    textCoinClaim->text = shownClaimText_;
}

void UIResult::OnClickClaim() {
    // The arrow keeps turning while the advertisement plays: the bonus paid is the one under
    // the arrow when the reward arrives.
    std::weak_ptr<int> alive = alive_;
    Mobkit::AdsManager::Instance()->ShowRewardedAd(
        [this, alive] {
            if (!alive.expired()) OnClaimRewarded();
        },
        nullptr, GlobalConfig::instance->GetLv() + 1, Mobkit::LevelDifficulty::Normal, "", false);
}

void UIResult::OnClaimRewarded() {
    // One reward moves the game on once: a second reward (two presses of the claim button) or
    // a reward arriving after the screen has closed must not pay again or skip another level.
    if (leaving_ || !gameObject->activeInHierarchy()) return;
    leaving_ = true;
    StartCoroutine(CClaim());
}

Routine UIResult::CClaim() {
    isClaim = true;
    // The no-thanks button must not pop up while the claim pays out.
    StopCoroutine(revealRoutine_);
    btnClaim->SetActive(false);
    btnNoThanks->SetActive(false);
    if (efxCollectCoin) efxCollectCoin->Play();
    if (SoundManager::instance) SoundManager::instance->PlayCoin();
    textCoinEarn->text = Util::ConvertNumber(coinEarn + coinBonus);
    co_await Seconds{kClaimSeconds};

    BattleManager* battle = BattleManager::instance;
    // The bonus and the level it moves on to are one change.
    PlayerPrefs::Commit([&] {
        GlobalConfig::instance->UpdateCoin(coinBonus);
        battle->UpdateCoin();
        if (battle->result != GAME_RESULT::WIN)
            battle->ReloadLevel();
        else
            battle->NextLevel();
    });
    UIController::instance->HideUIResult();
}

Routine UIResult::ShowBtnNoThank() {
    co_await Seconds{RemoteConfig::instance->TimeDelayNoThank};
    btnNoThank->gameObject->SetActive(true);
    btnNoThank->SetLocalScale(Vec3{0, 0, 0});
    Tween::Scale(btnNoThank, Vec3::One(), kRevealSeconds);
}

void UIResult::OnClickNoThank() {
    // The screen still takes presses while it shrinks: a second tap must not skip a level.
    if (leaving_) return;
    leaving_ = true;
    BattleManager* battle = BattleManager::instance;
    if (battle->result != GAME_RESULT::WIN)
        battle->ReloadLevel();
    else
        battle->NextLevel();
    UIController::instance->HideUIResult();
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

std::string UIResult::GeneralNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    // The fewest significant digits that read back as the same float.
    char buf[64];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent < -5 || exponent >= 15) {
        // Scientific form as the usual runtimes print it: 1E+20, 2.5E-07.
        std::string s = buf;
        const size_t e = s.find('e');
        std::string mantissa = s.substr(0, e);
        char sign = s[e + 1];
        std::string expDigits = s.substr(e + 2);
        while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
        return mantissa + "E" + sign + expDigits;
    }
    const int decimals = std::max(0, digits - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}
