// What every clip must be to play well: audible, in range, silent at both ends.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio_clip.h"
#include "platform/sound_synth.h"

namespace Brisvale::Platform {

inline float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (const float sample : clip.samples()) sum += double(sample) * sample;
    return static_cast<float>(std::sqrt(sum / double(clip.samples().size())));
}

// What every clip must be: audible, never past the peak, silent at both ends (no click at the start,
// none at the end, and a loop that joins without a step).
inline void ExpectPlayable(const AudioClip& clip) {
    SCOPED_TRACE(clip.name());
    ASSERT_FALSE(clip.samples().empty());
    EXPECT_GT(Rms(clip), 0.01f);
    for (const float sample : clip.samples()) ASSERT_LE(std::abs(sample), SoundSynth::Peak + 1e-6f);
    EXPECT_NEAR(clip.samples().front(), 0.0f, 1e-6f);
    EXPECT_NEAR(clip.samples().back(), 0.0f, 1e-6f);
}

}  // namespace Brisvale::Platform
