// The synthesizer: a clip mixed from tones (sine, square, triangle, filtered noise) with envelopes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio_clip.h"

namespace Brisvale::Platform {

// Clips are made from tones mixed together, so no recorded audio is needed; the game's recipes (its
// sound catalogue) live with its content. Mixing is deterministic: the same tones give the same samples.
class SoundSynth {
public:
    enum class Wave : uint8_t { Sine, Square, Triangle, Noise };

    struct Tone {
        Wave wave;
        float start;   // seconds from the start of the clip
        float length;  // seconds
        // Pitch at the start and at the end, gliding evenly in octaves; for noise, the low-pass
        // cut-off instead.
        float fromHz;
        float toHz;
        float volume;  // peak amplitude
        float attack;  // seconds of linear rise (a few milliseconds at least, so no tone clicks)
        float decay;   // per second of exponential fall after the attack; 0 holds the level
    };

    // The loudest sample of a clip; louder mixes are scaled down to it instead of clipping.
    static constexpr float Peak = 0.95f;
    // Every tone fades out over its last few milliseconds, so nothing clicks and music loops are seamless.
    static constexpr float FadeSeconds = 0.005f;

    static AudioClip Mix(std::string_view name, std::span<const Tone> tones);
};

}  // namespace Brisvale::Platform
