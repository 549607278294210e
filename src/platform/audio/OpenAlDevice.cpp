/*
 * Turns play calls into operations on OpenAL sources and buffers. Open has to succeed first: until
 * then context_ is null, and both play calls and the destructor return at once. One-shots and
 * music share the uploaded samples in buffers_, which BufferFor fills on demand and the destructor
 * frees.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Debug.h"

OpenAlDevice::~OpenAlDevice() {
    if (context_ == nullptr) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source.
    alSourceStopv(static_cast<ALsizei>(kVoices), voices_.data());
    alDeleteSources(static_cast<ALsizei>(kVoices), voices_.data());
    alSourceStop(music_);
    alDeleteSources(1, &music_);
    for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlDevice::Open() {
    auto* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Debug::LogWarning("Audio: no output device; the game runs silent");
        return false;
    }
    auto* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        Debug::LogWarning("Audio: cannot create an OpenAL context; the game runs silent");
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // Set only once the context is current, so a failed Open leaves both members null.
    device_ = device;
    context_ = context;
    alGenSources(static_cast<ALsizei>(kVoices), voices_.data());
    // Relative to the listener, at the default position of zero, so sounds are not attenuated by
    // distance.
    for (unsigned v : voices_) alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alGenSources(1, &music_);
    alSourcei(music_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(music_, AL_LOOPING, AL_TRUE);
    return true;
}

void OpenAlDevice::PlayMusic(const AudioClip* clip, float volume) {
    if (context_ == nullptr) return;
    // A source's buffer can be changed only while it is not playing, hence the stop first. A null
    // or empty clip ends here, leaving the music silent.
    alSourceStop(music_);
    alSourcei(music_, AL_BUFFER, 0);
    if (clip == nullptr || clip->Samples().empty() || clip->sampleRate <= 0) return;
    alSourcei(music_, AL_BUFFER, static_cast<ALint>(BufferFor(*clip)));
    alSourcef(music_, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(music_);
}

unsigned OpenAlDevice::BufferFor(const AudioClip& clip) {
    // An unseen clip gets a new entry with id 0, which forces the upload below.
    Buffer& b = buffers_[&clip];
    // Clips are long-lived; a different clip at a recycled address is caught by name and size.
    if (b.id != 0 && b.name == clip.name && b.samples == clip.Samples().size()) return b.id;
    if (b.id == 0) alGenBuffers(1, &b.id);
    alBufferData(b.id, AL_FORMAT_MONO16, clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(int16_t)), clip.sampleRate);
    b.name = clip.name;
    b.samples = clip.Samples().size();
    return b.id;
}

void OpenAlDevice::PlayOneShot(const AudioClip& clip, float volume) {
    if (context_ == nullptr || clip.Samples().empty() || clip.sampleRate <= 0) return;
    unsigned buffer = BufferFor(clip);
    // A free voice if there is one, else the one after the last started (the oldest).
    unsigned voice = voices_[nextVoice_];
    // With nextVoice_ at 14, voices 14 and 15 playing and 0 free, the third pass picks 0 and
    // nextVoice_ ends at 1. If all 16 play, voice 14 is cut and nextVoice_ becomes 15.
    for (size_t i = 0; i < kVoices; ++i) {
        ALint state = 0;
        alGetSourcei(voices_[(nextVoice_ + i) % kVoices], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            voice = voices_[(nextVoice_ + i) % kVoices];
            nextVoice_ = (nextVoice_ + i) % kVoices;
            break;
        }
    }
    nextVoice_ = (nextVoice_ + 1) % kVoices;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(voice);
}
