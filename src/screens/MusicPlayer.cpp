/*
 * Swaps or stops the looping music only when the wanted track differs from the remembered one, and
 * silences it on disable or destroy.
 */
#include "screens/MusicPlayer.h"

#include "battle/BattleManager.h"
#include "engine/Application.h"
#include "progress/GlobalConfig.h"

MusicPlayer::Track MusicPlayer::Want() {
    const GlobalConfig* config = GlobalConfig::instance;
    if (!config || !config->isTurnOnSound) return Track::NONE;
    const BattleManager* bm = BattleManager::instance;
    return bm && bm->state == G_STATE::BATTLE ? Track::BATTLE : Track::PREPARE;
}

void MusicPlayer::LateUpdate() {
    const Track want = Want();
    if (want == playing_) return;
    playing_ = want;
    // Headless runs and muted windows hear nothing: the loops are not even made.
    if (Application::isBatchMode || Audio::neverHeard()) return;
    // NONE also picks prepareLoop here; the test below keeps it from being called and passes null
    // instead.
    const auto& make = want == Track::BATTLE ? battleLoop : prepareLoop;
    Audio::SetMusic(want != Track::NONE && make ? make() : nullptr, volume);
}

void MusicPlayer::OnDisable() {
    // Forgotten so that LateUpdate, once enabled again, sees a change and restarts the loop.
    playing_ = Track::NONE;
    if (!Application::isBatchMode) Audio::SetMusic(nullptr, volume);
}

void MusicPlayer::OnDestroy() {
    OnDisable();
}
