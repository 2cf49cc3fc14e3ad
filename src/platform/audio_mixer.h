// The audio mixer: the "SoundVolume" and "MusicVolume" parameters in decibels and the gains they give.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/audio_channel.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

class AudioMixer {
public:
    static constexpr std::string_view SoundVolume = "SoundVolume";
    static constexpr std::string_view MusicVolume = "MusicVolume";
    // At or below this the channel is silent (the game's "off" is -80); above the top the level is held.
    static constexpr float MinDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // Linear amplitude of a level: 0 at or below MinDecibels, 1 at 0 dB, 10^(dB/20) between; levels
    // above MaxDecibels count as MaxDecibels and NaN as silence.
    static float DecibelsToGain(float decibels);

    // Sets a parameter, clamped to MinDecibels..MaxDecibels; an unknown name or NaN is refused with a
    // logged error and returns false.
    bool SetFloat(std::string_view name, float decibels);
    // The parameter's level in `decibels`; false (and `decibels` untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& decibels) const;

    float Decibels(AudioChannel channel) const { return levels[Index(channel)]; }
    float Gain(AudioChannel channel) const { return DecibelsToGain(Decibels(channel)); }

    // The output told of every change; nullptr for none.
    void SetOutput(AudioOutput* target) { output = target; }

private:
    static constexpr std::size_t Index(AudioChannel channel) { return static_cast<std::size_t>(channel); }

    // Both channels start at 0 dB, full volume.
    std::array<float, 2> levels{0.0f, 0.0f};
    AudioOutput* output = nullptr;
};

}  // namespace Brisvale::Platform
