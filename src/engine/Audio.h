#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

// Mono 16-bit samples (full scale ±32767), synthesised in code: what the audio device plays, so
// a clip is held once at its size and not again as floats twice as large. A clip may be made on
// demand: `make` fills its samples the first time they are asked for, so a scene that hands its
// sounds out does not synthesise them before its first picture (nor ever, for one never played).
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;  // as filled; read them through Samples()
    void (*make)(AudioClip&) = nullptr;
    static constexpr float kFullScale = 32767.0f;
    const std::vector<int16_t>& Samples() const {
        if (make != nullptr) {
            // Clips are made mutable (shared, never const objects); only their reading is const.
            auto* self = const_cast<AudioClip*>(this);
            void (*fill)(AudioClip&) = make;
            self->make = nullptr;
            fill(*self);
        }
        return samples;
    }
    float Sample(size_t i) const { return static_cast<float>(Samples()[i]) / kFullScale; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(Samples().size()) / static_cast<float>(sampleRate) : 0;
    }
};

// The sound output of a back end (OpenAL natively and on the web). Headless has none.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // The one music loop: starts `clip` looping (null stops the music).
    virtual void PlayMusic(const AudioClip* /*clip*/, float /*volume*/) {}
};

class Audio {
public:
    // A device that comes after the music was asked for (the web opens its audio late) plays it.
    static void SetDevice(IAudioDevice* device);
    static IAudioDevice* device() { return device_; }
    // What was asked to play, device or not, so that tests and tools can hear a silent run.
    static int playCount() { return playCount_; }
    static const std::string& lastClip() { return lastClip_; }
    static void Played(const AudioClip& clip, float volume);
    // While suspended (a full-screen advertisement is up) nothing reaches the device, and the
    // music holds its silence until the suspension ends.
    static void SetSuspended(bool suspended);
    // The music loop asked for (null: none), whether or not a device plays it.
    static void SetMusic(std::shared_ptr<AudioClip> clip, float volume);
    static const AudioClip* music() { return music_.get(); }
    // Set by a back end that will never have a device (a muted window, a screenshot): the
    // music loops, a megabyte of samples, are then not made for nobody.
    static void SetNeverHeard(bool neverHeard) { neverHeard_ = neverHeard; }
    static bool neverHeard() { return neverHeard_; }
    static bool suspended() { return suspended_; }
    static void ResetStats() {
        playCount_ = 0;
        lastClip_.clear();
        music_.reset();
    }

private:
    static inline IAudioDevice* device_ = nullptr;
    static inline int playCount_ = 0;
    static inline std::string lastClip_;
    static inline bool suspended_ = false;
    static inline bool neverHeard_ = false;
    static inline std::shared_ptr<AudioClip> music_;
    static inline float musicVolume_ = 1;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    void Play() {
        if (clip) PlayOneShot(clip.get(), 1);
    }
    // Overlaps whatever this source already plays.
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
};
