// A named sound: mono PCM samples at 44100 Hz, as floats from -1 to 1.
#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Brisvale::Platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : clipName(std::move(name)), pcm(std::move(samples)) {}

std::vector<int16_t> AudioClip::ToPcm16() const {
    std::vector<int16_t> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](float sample) {
        // NaN would make the conversion undefined; it plays as silence.
        const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        return static_cast<int16_t>(std::lround(clamped * 32767.0f));
    });
    return out;
}

}  // namespace Brisvale::Platform
