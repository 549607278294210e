// Sound is on or off as a whole: the four effects of the sound player and every unit sound
// follow the switch; and every sound of the game is synthesised, audible and click-free.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/SoundBank.h"
#include "result_fixture.h"
#include "screens/MusicPlayer.h"

using namespace result_test;

TEST_F(ResultTest, EachEffectPlaysItsClipOnceOnlyWhileSoundIsOn) {
    // A switch rather than function pointers: g++ 12's UBSan checks a call through a function
    // pointer made inside a fixture's test body as if the callee's address were the fixture.
    const char* const cases[] = {"button", "coin", "victory", "defeat"};
    auto play = [](SoundManager& s, int i) {
        switch (i) {
            case 0:
                s.PlayButton();
                break;
            case 1:
                s.PlayCoin();
                break;
            case 2:
                s.PlayVictory();
                break;
            default:
                s.PlayDefeat();
                break;
        }
    };
    BuildScreen();
    scene.sound->coinSound = BattleTestScene::Clip("coin");
    for (bool on : {true, false}) {
        if (on)
            scene.gc->TurnOnSound();
        else
            scene.gc->TurnOffSound();
        for (int i = 0; i < 4; ++i) {
            const char* clip = cases[i];
            SCOPED_TRACE(std::string(clip) + (on ? " on" : " off"));
            RecordingAudio audio;
            Audio::ResetStats();
            play(*scene.sound, i);
            play(*scene.sound, i);  // one-shots overlap: both are heard
            EXPECT_EQ(audio.Count(clip), on ? 2 : 0);
            EXPECT_EQ(audio.played.size(), on ? 2u : 0u);
            EXPECT_EQ(Audio::playCount(), on ? 2 : 0) << "silent runs can still hear what played";
            if (on) {
                EXPECT_EQ(Audio::lastClip(), clip);
            }
        }
    }
}

// A whole level with sound off is silent: purchase, battle (bites and shots), result, claim,
// no-thanks. With sound on the same road is heard, unit sounds included.
TEST_F(ResultTest, AWholeLevelIsSilentWithSoundOff) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        Fresh();
        BuildScreen();
        scene.sound->coinSound = BattleTestScene::Clip("coin");
        if (!on) scene.gc->TurnOffSound();
        RecordingAudio audio;
        bm().SpawnRandomCharacterLv1(bm().GetRandomPosIndex());
        Fight();
        ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 60));
        Seconds(1.6f);
        ASSERT_TRUE(Shown());
        ButtonOf(screen->btnClaim)->Click();
        Seconds(1.5f);
        if (!on) {
            EXPECT_TRUE(audio.played.empty()) << audio.played.size() << " sounds, first " << audio.played[0];
        } else {
            EXPECT_GT(audio.Count("CharacterLv1_spawn"), 0);
            EXPECT_GT(audio.Count("DinoLv3_atk") + audio.Count("CharacterLv1_atk"), 0);
            EXPECT_EQ(audio.Count("victory"), 1);
            EXPECT_EQ(audio.Count("button"), 1) << "the fight button";
            EXPECT_EQ(audio.Count("coin"), 1) << "the claim";
        }
    }
}

TEST(SoundBankClips, EverySoundIsSynthesisedAudibleAndEndsInSilence) {
    struct Case {
        const char* name;
        std::shared_ptr<AudioClip> (*make)();
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"button", SoundBank::Button, 0.03f, 0.2f},  {"coin", SoundBank::Coin, 0.1f, 0.6f},
        {"victory", SoundBank::Victory, 0.6f, 2.5f}, {"defeat", SoundBank::Defeat, 0.6f, 2.5f},
        {"bite", SoundBank::Bite, 0.08f, 0.5f},      {"shot", SoundBank::Shot, 0.05f, 0.4f},
        {"spawn", SoundBank::Spawn, 0.1f, 0.8f},     {"merge", SoundBank::Merge, 0.2f, 1.2f},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<AudioClip> clip = c.make();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, c.make()) << "built once";
        names.insert(clip->name);
        EXPECT_GT(clip->sampleRate, 8000);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        float peak = 0, sumSquares = 0;
        for (size_t i = 0; i < clip->Samples().size(); ++i) {
            const float s = clip->Sample(i);
            peak = std::max(peak, std::fabs(s));
            sumSquares += s * s;
        }
        EXPECT_GT(peak, 0.15f) << "loud enough to hear";
        EXPECT_GT(std::sqrt(sumSquares / static_cast<float>(clip->Samples().size())), 0.02f);
        // Starts and stops at rest, so no click at either end.
        EXPECT_LT(std::fabs(clip->Sample(0)), 0.05f);
        EXPECT_LT(std::fabs(clip->Sample(clip->Samples().size() - 1)), 0.05f);
    }
    EXPECT_EQ(names.size(), std::size(cases)) << "eight different sounds";
}

// A clip made on demand is synthesised the first time its samples are read, once, whatever reads
// them first (the device, its length, one sample), and plays what was synthesised.
TEST(SoundBankClips, AClipMadeOnDemandIsSynthesisedOnceWhenFirstRead) {
    static int made = 0;
    const auto fill = [](AudioClip& c) {
        ++made;
        c.samples = {0, 16384, -16384, 0};
    };
    using Read = float (*)(const AudioClip&);
    const Read reads[] = {
        [](const AudioClip& c) { return static_cast<float>(c.Samples().size()); },
        [](const AudioClip& c) { return c.length() * 8; },
        [](const AudioClip& c) { return c.Sample(1) > 0.49f ? 4.0f : 0.0f; },
    };
    for (const Read read : reads) {
        made = 0;
        AudioClip clip;
        clip.sampleRate = 8;
        clip.make = fill;
        EXPECT_EQ(made, 0) << "nothing synthesised before a read";
        EXPECT_FLOAT_EQ(read(clip), 4.0f);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(clip.Samples().size(), 4u);
        EXPECT_FLOAT_EQ(clip.Sample(2), -16384 / 32767.0f);
        EXPECT_EQ(made, 1) << "synthesised once";
    }
}

TEST(SoundBankClips, MusicLoopsAreAudibleAndJoinWithoutAClick) {
    const std::shared_ptr<AudioClip> loops[] = {SoundBank::PrepareMusic(), SoundBank::BattleMusic()};
    EXPECT_NE(loops[0]->name, loops[1]->name);
    for (const std::shared_ptr<AudioClip>& clip : loops) {
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip, clip->name == "music_prepare" ? SoundBank::PrepareMusic() : SoundBank::BattleMusic());
        EXPECT_GE(clip->length(), 8.0f) << "a few bars, not a jingle";
        EXPECT_LE(clip->length(), 30.0f);
        double sumSquares = 0;
        for (size_t i = 0; i < clip->Samples().size(); ++i) {
            const double s = clip->Sample(i);
            sumSquares += s * s;
        }
        EXPECT_GT(std::sqrt(sumSquares / static_cast<double>(clip->Samples().size())), 0.03) << "audible";
        // The loop joins its end to its start: both lie at (near) silence, so no click.
        EXPECT_LT(std::fabs(clip->Sample(0)), 0.02f);
        EXPECT_LT(std::fabs(clip->Sample(clip->Samples().size() - 1)), 0.02f);
    }
}

TEST_F(ResultTest, MusicFollowsThePhaseAndTheSoundSwitch) {
    BuildScreen();
    struct Case {
        bool soundOn;
        G_STATE phase;
        MusicPlayer::Track want;
    };
    const Case cases[] = {
        {true, G_STATE::PREPARE, MusicPlayer::Track::PREPARE},
        {true, G_STATE::BATTLE, MusicPlayer::Track::BATTLE},
        {true, G_STATE::END, MusicPlayer::Track::PREPARE},
        {false, G_STATE::PREPARE, MusicPlayer::Track::NONE},
        {false, G_STATE::BATTLE, MusicPlayer::Track::NONE},
    };
    for (const Case& c : cases) {
        if (c.soundOn)
            scene.gc->TurnOnSound();
        else
            scene.gc->TurnOffSound();
        bm().state = c.phase;
        EXPECT_EQ(MusicPlayer::Want(), c.want) << c.soundOn << " " << static_cast<int>(c.phase);
    }
}

// A muted window will never have a device: the loops are not made for it, a window with
// sound makes the one the phase wants.
TEST_F(ResultTest, AWindowThatWillNeverSoundMakesNoMusic) {
    BuildScreen();
    scene.gc->TurnOnSound();
    bm().state = G_STATE::PREPARE;
    for (const bool neverHeard : {false, true}) {
        SCOPED_TRACE(neverHeard ? "muted" : "with sound");
        Audio::SetNeverHeard(neverHeard);
        int made = 0;
        auto* player = GameObject::Create("music")->AddComponent<MusicPlayer>();
        player->prepareLoop = [&made] {
            ++made;
            return std::make_shared<AudioClip>();
        };
        player->LateUpdate();
        EXPECT_EQ(made, neverHeard ? 0 : 1);
        EXPECT_EQ(Audio::music() != nullptr, !neverHeard);
        Audio::SetMusic(nullptr, 1);
    }
    Audio::SetNeverHeard(false);
}

// The web opens its audio device after the first game frame: the music asked for before it,
// and not held by a full-screen advertisement, starts when the device comes.
TEST(AudioDevice, ALateDevicePlaysTheMusicAskedForUnlessSuspended) {
    struct Device : IAudioDevice {
        std::vector<const AudioClip*> music;
        void PlayOneShot(const AudioClip&, float) override {}
        void PlayMusic(const AudioClip* clip, float) override { music.push_back(clip); }
    };
    auto loop = std::make_shared<AudioClip>();
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "suspended" : "playing");
        Audio::SetDevice(nullptr);
        Audio::SetSuspended(suspended);
        Audio::SetMusic(loop, 0.5f);
        Device device;
        Audio::SetDevice(&device);
        EXPECT_EQ(device.music,
                  suspended ? std::vector<const AudioClip*>{} : std::vector<const AudioClip*>{loop.get()});
        Audio::SetDevice(nullptr);
        Audio::SetMusic(nullptr, 0.5f);
        Audio::SetSuspended(false);
    }
}
