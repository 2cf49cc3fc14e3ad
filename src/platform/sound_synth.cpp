// The synthesizer: a clip mixed from tones (sine, square, triangle, filtered noise) with envelopes.
#include "platform/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

using Tone = SoundSynth::Tone;
using enum SoundSynth::Wave;

// A recipe longer than this is refused: a bad start or length must not ask for gigabytes.
constexpr float MaxClipSeconds = 60.0f;

bool Usable(const Tone& tone) {
    // Finite values are required first, because a NaN or infinity would spread through the mix.
    // Both frequencies must be above zero since AddTone raises their ratio to a fractional power.
    return std::isfinite(tone.start) && std::isfinite(tone.length) && std::isfinite(tone.fromHz) &&
           std::isfinite(tone.toHz) && std::isfinite(tone.volume) && std::isfinite(tone.attack) &&
           std::isfinite(tone.decay) && tone.start >= 0.0f && tone.length > 0.0f &&
           tone.start + tone.length <= MaxClipSeconds && tone.fromHz > 0.0f && tone.toHz > 0.0f;
}

std::size_t ToSamples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * AudioClip::Frequency));
}

// Adds one tone into `out`; `noiseState` seeds its noise, so each tone of a clip has its own.
void AddTone(const Tone& tone, std::vector<float>& out, uint32_t noiseState) {
    const std::size_t first = ToSamples(tone.start);
    // Start and length are rounded separately, so together they can pass the end of the buffer by
    // a sample. A start and a length of 10.5 samples each round to 11, but the buffer holds 21, so
    // only 10 are written.
    const std::size_t count = std::min(ToSamples(tone.length), out.size() - std::min(first, out.size()));
    if (count == 0) return;
    const double rate = AudioClip::Frequency;
    // Even a tone with no attack rises over FadeSeconds, because a sudden start would click. The
    // minimum of 1 avoids dividing by zero.
    const std::size_t attackSamples =
        std::max<std::size_t>(ToSamples(std::max(tone.attack, SoundSynth::FadeSeconds)), 1);
    const std::size_t fadeSamples = std::max<std::size_t>(ToSamples(SoundSynth::FadeSeconds), 1);
    // A constant factor per sample makes the glide even in pitch: from 440 to 880 Hz the halfway
    // point is about 622 Hz, not 660.
    const double glide = std::pow(double(tone.toHz) / tone.fromHz, 1.0 / double(count));
    // The decay is a rate per second: a value of 3 leaves exp(-3), about 5%, after one second.
    // Negative values count as no decay.
    const double fall = std::exp(-double(std::max(tone.decay, 0.0f)) / rate);

    double hz = tone.fromHz;
    double phase = 0.0;  // cycles, 0..1
    double level = 1.0;  // the decay after the attack
    double lowPassed = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        double envelope;
        if (i < attackSamples) {
            envelope = double(i) / double(attackSamples);
        } else {
            envelope = level;
            level *= fall;
        }
        const std::size_t remaining = count - i;
        // The end fade multiplies whatever the envelope holds, so it also works on tones shorter
        // than their attack. The last sample has remaining = 1 and is exactly zero.
        if (remaining <= fadeSamples) envelope *= double(remaining - 1) / double(fadeSamples);

        double value = 0.0;
        switch (tone.wave) {
            case Sine:
                value = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Square:
                value = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Triangle:
                // Starts at 0 like the sine, reaches 1 at a quarter cycle and -1 at three
                // quarters, then returns to 0.
                value = phase < 0.25 ? 4.0 * phase : phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0;
                break;
            case Noise: {
                noiseState = noiseState * 1664525u + 1013904223u;
                // The shift leaves 24 bits; dividing by 2^23 gives 0 to just under 2, and
                // subtracting 1 centres the noise on zero.
                const double white = double(noiseState >> 8) / double(1u << 23) - 1.0;
                // One-pole low-pass whose cut-off follows the glide.
                lowPassed += (1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate)) * (white - lowPassed);
                value = lowPassed;
                break;
            }
        }
        out[first + i] += static_cast<float>(value * envelope * tone.volume);
        // Adding up the phase step by step keeps the wave continuous while the frequency glides.
        phase += hz / rate;
        phase -= std::floor(phase);
        hz *= glide;
    }
}

}  // namespace

AudioClip SoundSynth::Mix(std::string_view name, std::span<const Tone> tones) {
    double end = 0.0;
    for (const Tone& tone : tones) {
        if (Usable(tone))
            end = std::max(end, double(tone.start) + tone.length);
        else
            Debug::LogError("SoundSynth: a tone of \"" + std::string(name) +
                            "\" has unusable values; left out");
    }
    // The buffer ends with the last usable tone; with none, the clip has no samples.
    std::vector<float> samples(ToSamples(end), 0.0f);
    uint32_t noiseSeed = 0x2545F491u;
    for (const Tone& tone : tones) {
        if (Usable(tone)) AddTone(tone, samples, noiseSeed);
        // Advances for tones left out as well, so an unusable tone does not change the noise of
        // those after it.
        noiseSeed = noiseSeed * 747796405u + 2891336453u;
    }
    float loudest = 0.0f;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // Clips are only ever scaled down, and by one factor for all samples, so the balance between
    // tones is kept and quiet clips stay quiet.
    if (loudest > Peak)
        for (float& sample : samples) sample *= Peak / loudest;
    return AudioClip(std::string(name), std::move(samples));
}

}  // namespace Brisvale::Platform
