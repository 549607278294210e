#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/Audio.h"

// Sound through OpenAL (OpenAL Soft natively, emscripten's Web Audio OpenAL in browsers).
// Clips are uploaded once; one-shots take a free voice from a small pool and the oldest one
// is cut when all are busy, as a phone game's many overlapping hits expect.
class OpenAlDevice final : public IAudioDevice {
public:
    OpenAlDevice() = default;
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // False (with one log line) when there is no audio output; the game then runs silent.
    bool Open();
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip* clip, float volume) override;

private:
    struct Buffer {
        unsigned id = 0;
        std::string name;
        size_t samples = 0;
    };
    unsigned BufferFor(const AudioClip& clip);
    void* device_ = nullptr;
    void* context_ = nullptr;
    static constexpr size_t kVoices = 16;
    std::array<unsigned, kVoices> voices_{};
    size_t nextVoice_ = 0;
    unsigned music_ = 0;  // its own source, outside the one-shot pool
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};
