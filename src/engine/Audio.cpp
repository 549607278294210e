/*
 * Records what was asked to play before deciding whether the device hears it, so the counters and
 * the stored music hold with no device or during a suspension.
 */
#include "engine/Audio.h"

#include <utility>

void Audio::Played(const AudioClip& clip, float volume) {
    ++playCount_;
    lastClip_ = clip.name;
    if (device_ && !suspended_) device_->PlayOneShot(clip, volume);
}

void Audio::SetDevice(IAudioDevice* device) {
    device_ = device;
    if (device_ && music_ && !suspended_) device_->PlayMusic(music_.get(), musicVolume_);
}

void Audio::SetSuspended(bool suspended) {
    if (suspended_ == suspended) return;
    suspended_ = suspended;
    // One-shots asked for during the suspension are dropped, not queued; only the music comes
    // back.
    if (device_) device_->PlayMusic(suspended ? nullptr : music_.get(), musicVolume_);
}

void Audio::SetMusic(std::shared_ptr<AudioClip> clip, float volume) {
    if (clip == music_ && volume == musicVolume_) return;
    music_ = std::move(clip);
    musicVolume_ = volume;
    if (device_ && !suspended_) device_->PlayMusic(music_.get(), musicVolume_);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!c || mute) return;
    Audio::Played(*c, volume * volumeScale);
}
