// The synthesizer: tone times become sample counts, loud mixes are scaled, broken tones are left out.
#include "platform/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/playable_clip.h"

using namespace Brisvale::Platform;

namespace {

TEST(SoundSynth, ToneTimesBecomeSampleCounts) {
    using enum SoundSynth::Wave;
    const SoundSynth::Tone tones[] = {{Sine, 0.0f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
                                      {Square, 0.2f, 0.05f, 220.0f, 110.0f, 0.2f, 0.005f, 10.0f}};
    const AudioClip clip = SoundSynth::Mix("two", tones);
    // The last tone ends at 0.2 + 0.05 = 0.25 s, and 0.25 * 44100 samples a second gives 11025. By
    // the same rate the first tone fills samples 0 to 4409 and the second starts at 8820.
    EXPECT_EQ(clip.samples().size(), 11025u);
    // The gap between the tones is silent.
    for (std::size_t i = 4410; i < 8820; ++i) ASSERT_EQ(clip.samples()[i], 0.0f) << i;
    // The held sine reaches its volume after the attack.
    float loudest = 0.0f;
    for (std::size_t i = 0; i < 4410; ++i) loudest = std::max(loudest, std::abs(clip.samples()[i]));
    EXPECT_NEAR(loudest, 0.5f, 0.01f);
}

TEST(SoundSynth, LoudMixesAreScaledToThePeakInsteadOfClipping) {
    using enum SoundSynth::Wave;
    // Two identical square waves rise and fall together, so 0.9 + 0.9 would reach 1.8. Mix has to
    // bring the whole clip down until its loudest sample equals Peak.
    const SoundSynth::Tone tones[] = {{Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.9f, 0.005f, 0.0f},
                                      {Square, 0.0f, 0.1f, 100.0f, 100.0f, 0.9f, 0.005f, 0.0f}};
    const AudioClip clip = SoundSynth::Mix("loud", tones);
    float loudest = 0.0f;
    for (const float sample : clip.samples()) loudest = std::max(loudest, std::abs(sample));
    EXPECT_NEAR(loudest, SoundSynth::Peak, 1e-5f);
}

TEST(SoundSynth, UnusableTonesAreLeftOutWithAnError) {
    using enum SoundSynth::Wave;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first tone is sound; the others have a negative length, a start far out of range, a
    // starting frequency of zero and an end frequency that is not a number.
    const SoundSynth::Tone tones[] = {
        {Sine, 0.0f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Sine, 0.0f, -1.0f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Sine, 1e9f, 0.1f, 440.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Noise, 0.0f, 0.1f, 0.0f, 440.0f, 0.5f, 0.005f, 0.0f},
        {Square, 0.0f, 0.1f, 440.0f, nan, 0.5f, 0.005f, 0.0f},
    };
    LogCapture log;
    const AudioClip clip = SoundSynth::Mix("broken", tones);
    // Just the first tone's 0.1 s remains, 4410 samples, so the refused tones don't lengthen the
    // clip either.
    EXPECT_EQ(clip.samples().size(), 4410u);
    EXPECT_TRUE(log.ContainsError("broken"));
    ExpectPlayable(clip);
}

}  // namespace
