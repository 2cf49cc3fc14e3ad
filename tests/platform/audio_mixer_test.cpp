// The mixer's two volume parameters in decibels: the game's 1 and -80, clamping, bad names and values.
#include "platform/audio_mixer.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/recording_audio_output.h"

using namespace Brisvale::Platform;

namespace {

// Checks the mixer from the decibel formula up to the output that hears the result. Levels are set
// by parameter name, held between -80 and 20 dB, and turned into a linear gain for one channel.
// Each test builds its own AudioMixer, so no level carries over.
const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(AudioMixer, DecibelsMapToGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB/20): -6.0206 gives 0.5 and 20 gives 10. From -80 down it is exactly 0, not
    // 0.0001, and NaN is silent too. Above 20 it stays at 10.
    for (const Case& c : {Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}, Case{NaN, 0.0f},
                          Case{-79.0f, 1.1220185e-4f}, Case{-6.0206f, 0.5f}, Case{0.0f, 1.0f},
                          Case{1.0f, 1.1220185f}, Case{20.0f, 10.0f}, Case{45.0f, 10.0f}}) {
        SCOPED_TRACE(c.decibels);
        // The tolerance scales with the expected gain; the small constant keeps it above zero for
        // the silent rows.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-4f + 1e-9f);
    }
}

TEST(AudioMixer, BothParametersStartAtFullVolume) {
    const AudioMixer mixer;
    for (const std::string_view name : {AudioMixer::SoundVolume, AudioMixer::MusicVolume}) {
        // Starting from -1 exposes a GetFloat that reports success without writing.
        float decibels = -1.0f;
        ASSERT_TRUE(mixer.GetFloat(name, decibels));
        EXPECT_EQ(decibels, 0.0f);
    }
    EXPECT_EQ(mixer.Gain(AudioChannel::Sound), 1.0f);
    EXPECT_EQ(mixer.Gain(AudioChannel::Music), 1.0f);
}

TEST(AudioMixer, LevelsReadBackAsSetWithinTheRange) {
    struct Case {
        float set;
        float readBack;
    };
    AudioMixer mixer;
    // The settings switch stores what it reads back, so 1 and -80 must come back exactly.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{-80.0f, -80.0f}, Case{-100.0f, -80.0f}, Case{35.0f, 20.0f},
                          Case{-12.5f, -12.5f}}) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(mixer.SetFloat("SoundVolume", c.set));
        float decibels = 0.0f;
        ASSERT_TRUE(mixer.GetFloat("SoundVolume", decibels));
        EXPECT_EQ(decibels, c.readBack);
    }
    // Changing the sound level must leave the music level alone.
    float music = -1.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", music));
    EXPECT_EQ(music, 0.0f);
}

TEST(AudioMixer, UnknownNamesAndNaNAreRefusedAndLogged) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0.0f));
    // Parameter names are case-sensitive.
    EXPECT_FALSE(mixer.SetFloat("soundvolume", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", NaN));
    // A failed read must leave the caller's variable as it was, here 7.
    float decibels = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", decibels));
    EXPECT_EQ(decibels, 7.0f);
    EXPECT_TRUE(log.ContainsError("MasterVolume"));
    EXPECT_TRUE(log.ContainsError("no parameter named \"soundvolume\""));
    EXPECT_TRUE(log.ContainsError("NaN"));
    // The refused NaN leaves the earlier -80 in place instead of resetting it.
    EXPECT_EQ(mixer.Decibels(AudioChannel::Music), -80.0f);
    EXPECT_EQ(mixer.Decibels(AudioChannel::Sound), 0.0f);
}

TEST(AudioMixer, TheOutputHearsEachChangeOnItsChannel) {
    AudioMixer mixer;
    RecordingAudioOutput output;
    mixer.SetOutput(&output);
    mixer.SetFloat("MusicVolume", -80.0f);
    EXPECT_EQ(output.Gain(AudioChannel::Music), 0.0f);
    EXPECT_EQ(output.Gain(AudioChannel::Sound), 1.0f);
    mixer.SetFloat("SoundVolume", 1.0f);
    EXPECT_NEAR(output.Gain(AudioChannel::Sound), 1.1220185f, 1e-5f);
}

}  // namespace
