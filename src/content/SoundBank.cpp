/*
 * Synthesises the effects and music loops in memory. Each public method keeps one clip in a
 * function-local static and hands the same shared pointer to every caller; creating it stores only
 * a function, so the waveform is computed when the samples are first needed. That function lays
 * tones and noise bursts into a float buffer by start time, then converts the sum to 16-bit
 * samples as its last step. Times are in seconds, pitches in hertz.
 */
#include "content/SoundBank.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace {
constexpr int kRate = 22050;

// A mono mixing buffer of fixed length. Layers are added without a limit, so their sum may pass 1
// until Into clamps it.
struct Synth {
    std::vector<float> s;
    // The fixed seed gives a clip the same noise on every run. Bursts draw from one sequence, so
    // adding or lengthening one changes the noise of those written after it.
    Pcg32 noise{0x5eed};
    explicit Synth(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}

    // A tone gliding from f0 to f1 with an attack/decay envelope; `square` mixes in a harsher
    // wave for the arcade feel.
    void Tone(float start, float dur, float f0, float f1, float vol, float square = 0) {
        double phase = 0;
        size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
        // Notes running past the buffer are cut, not wrapped. Defeat's last note starts at 0.66 s
        // and lasts 0.45 s, so a 1.1 s buffer drops its final 0.01 s, where the envelope is almost
        // zero. A duration under one sample gives n = 0 and skips the loop, so the division by n
        // is never reached.
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n);
            float f = f0 + (f1 - f0) * u;
            // Adding up phase steps keeps the wave continuous while the pitch glides; taking the
            // sine of time times the current frequency would bend the glide.
            phase += 2 * kPi * f / kRate;
            float sine = static_cast<float>(std::sin(phase));
            float sq = sine >= 0 ? 1.0f : -1.0f;
            // Rises over the first fortieth of the note (4.5 ms of a 0.18 s note), then falls with
            // the square of the time left: a quarter of full level at the midpoint, and near zero
            // at the end so the note stops without a click.
            float env = std::min(1.0f, u * 40) * (1 - u) * (1 - u);
            s[a + i] += (sine * (1 - square) + sq * square * 0.6f) * env * vol;
        }
    }
    void Noise(float start, float dur, float vol, float smooth) {
        float last = 0;
        size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float u = static_cast<float>(i) / static_cast<float>(n);
            float x = noise.Unit() * 2 - 1;
            // A one-pole low-pass: 0 keeps the noise white, values nearer 1 make it duller and
            // also quieter, and 1 would be silent. At 0.55 each sample moves 45% of the way to the
            // new random value.
            last = last + (x - last) * (1 - smooth);
            // The same few-millisecond attack as the tones: a burst that starts at full level clicks.
            s[a + i] += last * std::min(1.0f, u * 40) * (1 - u) * (1 - u) * vol;
        }
    }
    void Into(AudioClip& c) const {
        c.samples.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            c.samples[i] = static_cast<int16_t>(std::lround(std::max(-1.0f, std::min(1.0f, s[i])) * AudioClip::kFullScale));
    }
};

// A clip whose samples `make` synthesises the first time they are read.
std::shared_ptr<AudioClip> OnDemand(const char* name, void (*make)(AudioClip&)) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    // A plain function pointer, so the lambdas passed in cannot capture; their constants and note
    // tables have to live inside them.
    c->make = make;
    return c;
}

}  // namespace

std::shared_ptr<AudioClip> SoundBank::Bite() {
    static auto c = OnDemand("bite", [](AudioClip& clip) {
        Synth k(0.22f);
        k.Noise(0, 0.12f, 0.7f, 0.55f);
        k.Tone(0, 0.18f, 180, 70, 0.6f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Shot() {
    static auto c = OnDemand("shot", [](AudioClip& clip) {
        Synth k(0.18f);
        k.Tone(0, 0.16f, 1400, 300, 0.35f, 0.5f);
        k.Noise(0, 0.05f, 0.2f, 0.2f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Spawn() {
    static auto c = OnDemand("spawn", [](AudioClip& clip) {
        Synth k(0.35f);
        k.Tone(0, 0.12f, 520, 560, 0.35f, 0.2f);
        k.Tone(0.08f, 0.12f, 660, 700, 0.35f, 0.2f);
        k.Tone(0.16f, 0.18f, 880, 900, 0.35f, 0.2f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Merge() {
    static auto c = OnDemand("merge", [](AudioClip& clip) {
        Synth k(0.6f);
        // The four voices enter 0.05 s apart, so their peaks do not coincide: the volumes, noise
        // included, add up to 1.03, just over the clamp.
        k.Tone(0, 0.5f, 523, 530, 0.25f);
        k.Tone(0.05f, 0.5f, 659, 665, 0.25f);
        k.Tone(0.1f, 0.5f, 784, 790, 0.25f);
        k.Tone(0.15f, 0.45f, 1046, 1050, 0.2f);
        k.Noise(0, 0.3f, 0.08f, 0.1f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Coin() {
    static auto c = OnDemand("coin", [](AudioClip& clip) {
        Synth k(0.25f);
        k.Tone(0, 0.07f, 988, 988, 0.3f, 0.3f);
        // Starts 0.01 s before the first note ends, leaving no gap between the two.
        k.Tone(0.06f, 0.19f, 1319, 1319, 0.3f, 0.3f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Button() {
    static auto c = OnDemand("button", [](AudioClip& clip) {
        Synth k(0.08f);
        k.Tone(0, 0.06f, 900, 600, 0.35f, 0.4f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Victory() {
    static auto c = OnDemand("victory", [](AudioClip& clip) {
        Synth k(1.2f);
        const float notes[] = {523, 659, 784, 1046};
        for (int i = 0; i < 4; ++i)
            k.Tone(0.13f * static_cast<float>(i), 0.3f, notes[i], notes[i], 0.3f, 0.3f);
        // 0.52 s is the next 0.13 s step after the four notes, so the closing pair lands in
        // rhythm.
        k.Tone(0.52f, 0.65f, 1046, 1046, 0.3f, 0.2f);
        k.Tone(0.52f, 0.65f, 784, 784, 0.2f, 0.2f);
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::Defeat() {
    static auto c = OnDemand("defeat", [](AudioClip& clip) {
        Synth k(1.1f);
        const float notes[] = {392, 370, 349, 262};
        for (int i = 0; i < 4; ++i)
            k.Tone(0.22f * static_cast<float>(i), i == 3 ? 0.45f : 0.25f, notes[i], notes[i] * 0.98f, 0.3f,
                   0.4f);
        k.Into(clip);
    });
    return c;
}

namespace {
// Equal-tempered pitch of a note counted in semitones from A4 (440 Hz).
float Note(int semitones) {
    // Twelve semitones double the pitch: -12 gives 220 Hz, and kC5 (3) about 523 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}
// Semitones from A4 of the notes the loops use.
constexpr int kF2 = -28, kG2 = -26, kA2 = -24, kC3 = -21;
constexpr int kF4 = -4, kG4 = -2, kA4 = 0, kB4 = 2, kC5 = 3, kD5 = 5, kE5 = 7, kF5 = 8, kG5 = 10, kA5 = 12,
              kC6 = 15;
}  // namespace

std::shared_ptr<AudioClip> SoundBank::PrepareMusic() {
    static auto c = OnDemand("music_prepare", [](AudioClip& clip) {
        // 104 beats a minute, eight bars over C - Am - F - G twice, the second time with the
        // melody an octave-step higher at its end. Every note ends inside the loop, so the
        // join is seamless.
        constexpr float kBeat = 60.0f / 104.0f;
        constexpr int kBars = 8;
        // Exactly 32 beats, about 18.5 s. A longer or shorter buffer would make the beat stumble
        // where the loop restarts.
        Synth k(kBeat * 4 * kBars);
        const int roots[kBars] = {kC3, kA2, kF2, kG2, kC3, kA2, kF2, kG2};
        const int chords[4][3] = {{kC5, kE5, kG5}, {kA4, kC5, kE5}, {kF4, kA4, kC5}, {kG4, kB4, kD5}};
        const int melody[kBars][8] = {
            {kE5, kG5, kA5, kG5, kE5, kD5, kC5, kD5}, {kE5, kC5, kA4, kC5, kE5, kG5, kE5, kD5},
            {kC5, kD5, kE5, kG5, kA5, kG5, kE5, kD5}, {kD5, kE5, kD5, kC5, kD5, kG4, kA4, kD5},
            {kE5, kG5, kA5, kG5, kE5, kD5, kC5, kD5}, {kE5, kC5, kA4, kC5, kE5, kG5, kA5, kG5},
            {kA5, kG5, kE5, kG5, kA5, kC6, kA5, kG5}, {kE5, kD5, kC5, kD5, kE5, kD5, kC5, kC5},
        };
        for (int bar = 0; bar < kBars; ++bar) {
            const float t0 = kBeat * 4 * static_cast<float>(bar);
            const float root = Note(roots[bar]);
            k.Tone(t0, kBeat * 1.9f, root, root, 0.32f, 0.15f);
            // One and a half times the root is a fifth above it, played on beat three.
            k.Tone(t0 + kBeat * 2, kBeat * 1.9f, root * 1.5f, root * 1.5f, 0.24f, 0.15f);
            for (int n : chords[bar % 4]) k.Tone(t0, kBeat * 3.8f, Note(n), Note(n), 0.06f);
            for (int i = 0; i < 8; ++i) {
                const float f = Note(melody[bar][i]);
                // Notes start half a beat apart and last 0.48, so each fades out before the next.
                k.Tone(t0 + kBeat * 0.5f * static_cast<float>(i), kBeat * 0.48f, f, f, 0.14f, 0.25f);
            }
            // A soft brush on the off-beats.
            for (int i = 1; i < 8; i += 2)
                k.Noise(t0 + kBeat * 0.5f * static_cast<float>(i), 0.05f, 0.05f, 0.3f);
        }
        k.Into(clip);
    });
    return c;
}

std::shared_ptr<AudioClip> SoundBank::BattleMusic() {
    static auto c = OnDemand("music_battle", [](AudioClip& clip) {
        // 144 beats a minute in A minor (Am - F - C - G): eighth-note bass, kick on every beat,
        // snare on two and four, hats on the off-beats, a square-wave arpeggio on top.
        constexpr float kBeat = 60.0f / 144.0f;
        constexpr int kBars = 8;
        Synth k(kBeat * 4 * kBars);
        const int roots[4] = {kA2, kF2, kC3, kG2};
        const int arps[4][4] = {
            {kA4, kC5, kE5, kA5}, {kF4, kA4, kC5, kF5}, {kG4, kC5, kE5, kG5}, {kG4, kB4, kD5, kG5}};
        for (int bar = 0; bar < kBars; ++bar) {
            const float t0 = kBeat * 4 * static_cast<float>(bar);
            const float root = Note(roots[bar % 4]);
            for (int i = 0; i < 8; ++i) {
                const float t = t0 + kBeat * 0.5f * static_cast<float>(i);
                // The fourth and eighth notes of the bar jump up an octave.
                const float f = i % 4 == 3 ? root * 2 : root;
                k.Tone(t, kBeat * 0.45f, f, f, 0.26f, 0.5f);
                if (i % 2 == 1) k.Noise(t, 0.04f, 0.07f, 0.05f);
            }
            for (int b = 0; b < 4; ++b) {
                const float t = t0 + kBeat * static_cast<float>(b);
                // The fast drop from 130 to 45 Hz is what makes this tone sound like a drum.
                k.Tone(t, 0.14f, 130, 45, 0.5f);
                if (b % 2 == 1) k.Noise(t, 0.12f, 0.22f, 0.35f);
            }
            // The arpeggio rests in the first bar of each half, so the loop breathes.
            if (bar % 4 == 0) continue;
            for (int i = 0; i < 16; ++i) {
                // Sixteen quarter-beat steps run through the four-note chord four times. In the
                // loop's second half the last eight go up an octave: in bar index 5, step 8 turns
                // kF4 (-4) into 8, the pitch of kF5.
                const float f = Note(arps[bar % 4][i % 4] + (i >= 8 && bar >= 4 ? 12 : 0));
                k.Tone(t0 + kBeat * 0.25f * static_cast<float>(i), kBeat * 0.24f, f, f, 0.07f, 0.6f);
            }
        }
        k.Into(clip);
    });
    return c;
}
