// The headless audio output: keeps every play (clip, game time, channel, gain) for tests to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_output.h"

namespace Brisvale::Platform {

class RecordingAudioOutput : public AudioOutput {
public:
    struct Entry {
        std::string clip;
        // Game seconds (Time::time) at the play; 0 without an engine.
        float time;
        AudioChannel channel;
        // The channel's gain at the play: 0 for a play while the channel is switched off.
        float gain;

        bool operator==(const Entry&) const = default;
    };

    // An endless headless run plays without end; past this many entries the oldest half is dropped.
    static constexpr std::size_t MaxEntries = 4096;

    void PlayOneShot(const AudioClip& clip, float gain) override;
    void PlayMusic(const AudioClip& clip, float gain) override;
    void StopMusic() override;
    void SetGain(AudioChannel channel, float gain) override;

    // The plays in order, oldest first.
    const std::vector<Entry>& entries() const { return played; }
    // The clip names played on `channel`, in order.
    std::vector<std::string> Names(AudioChannel channel = AudioChannel::Sound) const;
    int Count(std::string_view clip) const;
    void Clear() { played.clear(); }

    // The looping clip, empty when no music plays.
    const std::string& music() const { return loopingClip; }
    float Gain(AudioChannel channel) const { return gains[static_cast<std::size_t>(channel)]; }

private:
    void Record(const AudioClip& clip, AudioChannel channel, float gain);

    std::vector<Entry> played;
    std::string loopingClip;
    float gains[2] = {1.0f, 1.0f};
};

}  // namespace Brisvale::Platform
