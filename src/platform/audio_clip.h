// A named sound: mono PCM samples at 44100 Hz, as floats from -1 to 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brisvale::Platform {

class AudioClip {
public:
    static constexpr int Frequency = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    const std::vector<float>& samples() const { return pcm; }
    int frequency() const { return Frequency; }
    int channels() const { return 1; }
    // Seconds.
    float length() const { return static_cast<float>(pcm.size()) / Frequency; }

    // Signed 16-bit samples for outputs that take integers; values outside -1..1 are clamped.
    std::vector<int16_t> ToPcm16() const;

private:
    std::string clipName;
    std::vector<float> pcm;
};

}  // namespace Brisvale::Platform
