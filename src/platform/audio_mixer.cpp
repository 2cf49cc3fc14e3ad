// The audio mixer: the "SoundVolume" and "MusicVolume" parameters in decibels and the gains they give.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/audio_output.h"
#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// Turns parameter names into channels and keeps one decibel level for each. SetFloat stores the
// clamped level and pushes the resulting linear gain to the output, if one is set; GetFloat reads
// the stored level back.
std::optional<AudioChannel> ChannelOf(std::string_view name) {
    if (name == AudioMixer::SoundVolume) return AudioChannel::Sound;
    if (name == AudioMixer::MusicVolume) return AudioChannel::Music;
    return std::nullopt;
}

}  // namespace

float AudioMixer::DecibelsToGain(float decibels) {
    // NaN needs its own test, as it compares false with everything and would pass through to the
    // result.
    if (std::isnan(decibels) || decibels <= MinDecibels) return 0.0f;
    // For example, -20 dB gives 0.1, and 40 dB is held at 20 and gives 10.
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const std::optional<AudioChannel> channel = ChannelOf(name);
    if (!channel) {
        Debug::LogError("AudioMixer: no parameter named \"" + std::string(name) + "\"");
        return false;
    }
    // std::clamp would let NaN through into the stored level.
    if (std::isnan(decibels)) {
        Debug::LogError("AudioMixer: " + std::string(name) + " set to NaN; kept at its level");
        return false;
    }
    // Reading back gives the clamped value: -100 is stored as -80.
    levels[Index(*channel)] = std::clamp(decibels, MinDecibels, MaxDecibels);
    if (output) output->SetGain(*channel, Gain(*channel));
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const std::optional<AudioChannel> channel = ChannelOf(name);
    if (!channel) {
        Debug::LogError("AudioMixer: no parameter named \"" + std::string(name) + "\" to read");
        return false;
    }
    decibels = Decibels(*channel);
    return true;
}

}  // namespace Brisvale::Platform
