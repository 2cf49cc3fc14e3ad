// The game's own sounds, synthesized from short recipes of tones: blips, sweeps, noise bursts, music.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace Brisvale::Platform {

// Every clip the game plays is made here from a recipe; no recorded audio is used. A recipe is a list
// of tones mixed together; a clip list (variants drawn at random, stars in order, music tracks) is a
// list of recipes. Synthesis is deterministic: the same name gives the same samples every time.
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

    // Names of the single clips and of the clip lists the game plays.
    static std::vector<std::string_view> ClipNames();
    static std::vector<std::string_view> ListNames();

    // nullopt for a name that has no recipe.
    static std::optional<AudioClip> Synthesize(std::string_view clipName);
    // The list's clips in order, named after the list and their number from 1 ("swish1", ...); empty
    // for a name that has no recipes.
    static std::vector<AudioClip> SynthesizeList(std::string_view listName);

    static AudioClip Mix(std::string_view name, std::span<const Tone> tones);
};

}  // namespace Brisvale::Platform
