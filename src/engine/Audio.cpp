#include "engine/Audio.h"

void Audio::Played(const AudioClip& clip, float volume) {
    ++playCount_;
    lastClip_ = clip.name;
    if (device_ && !suspended_) device_->PlayOneShot(clip, volume);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!c || mute) return;
    Audio::Played(*c, volume * volumeScale);
}
