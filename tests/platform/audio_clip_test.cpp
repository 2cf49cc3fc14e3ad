// Audio clips: length from the sample count, and the 16-bit form the sound device takes.
#include "platform/audio_clip.h"

#include <limits>

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

TEST(AudioClip, LengthIsSamplesOverTheRate) {
    EXPECT_FLOAT_EQ(AudioClip("half", std::vector<float>(22050)).length(), 0.5f);
    EXPECT_FLOAT_EQ(AudioClip().length(), 0.0f);
}

TEST(AudioClip, SixteenBitSamplesAreClampedAndNaNIsSilence) {
    const AudioClip clip("edges",
                         {-2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(clip.ToPcm16(), (std::vector<int16_t>{-32767, -32767, 0, 16384, 32767, 32767, 0}));
}
