// The desktop audio output: synthesized clips played through SDL_mixer at the mixer's volumes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio_output.h"

namespace Brisvale::Platform {

// Opens the sound device when made and closes it when destroyed; without a device (none present,
// or SDL refuses) it logs once and stays silent. Music loops on a channel of its own, effects take
// the first free one of the rest; a clip is converted to the device's format on its first play and
// kept. Hand it to Audio::SetOutput after the engine is made and take it back (SetOutput(nullptr))
// before it is destroyed.
class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int Channels = 16;
    static constexpr int MusicChannel = 0;

    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool isOpen() const { return open; }

    void PlayOneShot(const AudioClip& clip, float gain) override;
    void PlayMusic(const AudioClip& clip, float gain) override;
    void StopMusic() override;
    void SetGain(AudioChannel channel, float gain) override;

    // SDL_mixer's 0..MIX_MAX_VOLUME for a linear gain; it cannot amplify, so gains above 1 play at full.
    static int ToMixVolume(float gain);

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct Converted {
        // What the clip was when converted: a different clip at a recycled address is converted anew.
        std::string name;
        std::size_t sampleCount = 0;
        // The chunk plays straight from this buffer, so it lives as long as the chunk.
        std::vector<Uint8> buffer;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void HaltChannelsPlaying(const Mix_Chunk* chunk);

    bool open = false;
    int deviceFrequency = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    std::unordered_map<const AudioClip*, Converted> converted;
};

}  // namespace Brisvale::Platform
