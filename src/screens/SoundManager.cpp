/*
 * Checks the sound switch each time an effect is asked for, so turning it off silences the next
 * one.
 */
#include "screens/SoundManager.h"

#include "progress/GlobalConfig.h"

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (BattleScreens::sound == this) BattleScreens::sound = nullptr;
}

void SoundManager::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!GlobalConfig::instance || !GlobalConfig::instance->isTurnOnSound) return;
    if (audioSource && clip) audioSource->PlayOneShot(clip.get());
}
