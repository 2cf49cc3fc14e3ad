// The sound facade: one-shot clips, looping music, the mixer, and the library of clips by name.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/recording_audio_output.h"

namespace Brisvale::Platform {

// The output, the mixer and the music state belong to the current engine (a fresh engine starts at
// full volume with the recorder as its output); without an engine one process-wide set serves. The
// clip library is process-wide: each clip is synthesized on its first lookup and kept for good.
class Audio {
public:
    // Where the library's clips come from: the game's sound catalogue, installed by its content before
    // main() runs. Without one every name is unknown.
    struct ClipSource {
        std::optional<AudioClip> (*clip)(std::string_view name) = nullptr;
        std::vector<AudioClip> (*list)(std::string_view listName) = nullptr;
    };
    static void SetClipSource(ClipSource source);

    // A clip without samples (a name the library does not know) plays nothing.
    static void PlayOneShot(const AudioClip& clip);
    // Loops `clip` on the music channel; the clip already looping goes on undisturbed. The clip is
    // kept by address, so it must outlive its play (library clips live for the process).
    static void PlayMusic(const AudioClip& clip);
    static void StopMusic();
    // The clip PlayMusic started last (kept after StopMusic), or nullptr.
    static const AudioClip* music();
    static bool isMusicPlaying();

    // A single clip of the library; an unknown name is logged once and gives an empty clip.
    static const AudioClip& Clip(std::string_view name);
    // A clip list of the library; an unknown name is logged once and gives an empty list.
    static const std::vector<AudioClip>& Clips(std::string_view listName);

    static AudioMixer& Mixer();
    // Sends plays to `output` (nullptr: back to the recorder), which must stay alive until it is
    // replaced or its engine is gone; music that plays moves along to it.
    static void SetOutput(AudioOutput* output);
    static RecordingAudioOutput& Recorder();

private:
    struct State;
    static State& Current();
};

}  // namespace Brisvale::Platform
