// The desktop audio output: synthesized clips played through SDL_mixer at the mixer's volumes.
#include "platform/sdl/sdl_audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// About 23 ms at 44100 Hz: short enough that a click is heard with the press.
constexpr int DeviceBufferSamples = 1024;

}  // namespace

// `open` turns true only when both the audio subsystem and the mixer are up. If the mixer fails,
// the subsystem is shut down again here, since the destructor does nothing while `open` is false.
SdlAudioOutput::SdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Sound: no audio device: ") + SDL_GetError() + "; the game plays silent");
        return;
    }
    if (Mix_OpenAudio(AudioClip::Frequency, AUDIO_S16SYS, 2, DeviceBufferSamples) != 0) {
        Debug::LogError(std::string("Sound: the audio device did not open: ") + Mix_GetError() +
                        "; the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // ChunkFor converts clips to the values reported here, not to the ones requested above.
    Mix_QuerySpec(&deviceFrequency, &deviceFormat, &deviceChannels);
    Mix_AllocateChannels(Channels);
    // Effects never take the music's channel.
    Mix_ReserveChannels(1);
    open = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!open) return;
    // Nothing may still read a buffer when the chunks go.
    Mix_HaltChannel(-1);
    // The chunks are freed while the mixer is still open, before the calls that shut it down.
    converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Rounds to the nearest step of SDL_mixer's 0 to 128: 0.5 gives 64, and 1.5 gives 192, cut to 128.
// The negated test also turns NaN into 0.
int SdlAudioOutput::ToMixVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::min<long>(std::lround(gain * MIX_MAX_VOLUME), MIX_MAX_VOLUME));
}

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, float gain) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // With every effect channel busy the play is dropped, as a crowded mix would drown it anyway.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // The mixer picks the channel, so its volume can be set only after the play has started; this
    // also replaces the volume left by an earlier effect.
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

void SdlAudioOutput::PlayMusic(const AudioClip& clip, float gain) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The channel is known beforehand, so the volume is set first and the music does not begin at
    // the old one.
    Mix_Volume(MusicChannel, ToMixVolume(gain));
    if (Mix_PlayChannel(MusicChannel, chunk, -1) < 0)
        Debug::LogError("Sound: music \"" + clip.name() + "\" did not start: " + Mix_GetError());
}

void SdlAudioOutput::StopMusic() {
    if (open) Mix_HaltChannel(MusicChannel);
}

// Any channel other than Music means the effects, channels 1 to 15. Their volume changes at once,
// even in mid-play, until the next PlayOneShot sets its own channel again.
void SdlAudioOutput::SetGain(AudioChannel channel, float gain) {
    if (!open) return;
    const int volume = ToMixVolume(gain);
    if (channel == AudioChannel::Music) {
        Mix_Volume(MusicChannel, volume);
        return;
    }
    for (int effect = MusicChannel + 1; effect < Channels; ++effect) Mix_Volume(effect, volume);
}

// Returns the clip's converted chunk, making it when there is none or the clip's name or sample
// count has changed. The cache owns the result; null means there is nothing to play.
Mix_Chunk* SdlAudioOutput::ChunkFor(const AudioClip& clip) {
    if (!open || clip.samples().empty()) return nullptr;
    // This adds an entry for a new clip. If the conversion fails, the entry stays without a chunk
    // and the next play tries again.
    Converted& entry = converted[&clip];
    if (entry.chunk && entry.name == clip.name() && entry.sampleCount == clip.samples().size())
        return entry.chunk.get();
    // The old chunk and its buffer are about to be replaced, so channels still reading them are
    // stopped first.
    if (entry.chunk) HaltChannelsPlaying(entry.chunk.get());
    entry.chunk.reset();

    const std::vector<int16_t> pcm = clip.ToPcm16();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::Frequency, deviceFormat,
                          static_cast<Uint8>(deviceChannels), deviceFrequency) < 0) {
        Debug::LogError("Sound: \"" + clip.name() +
                        "\" cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    cvt.len = static_cast<int>(pcm.size() * sizeof(int16_t));
    // SDL converts in place and may need more room than the input: 1,000 mono samples are 2,000
    // bytes, and with a len_mult of 2 the buffer is 4,000.
    entry.buffer.assign(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult), 0);
    std::memcpy(entry.buffer.data(), pcm.data(), static_cast<std::size_t>(cvt.len));
    cvt.buf = entry.buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Debug::LogError("Sound: \"" + clip.name() +
                        "\" cannot be converted for the device: " + SDL_GetError());
        return nullptr;
    }
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // The mixer does not copy the data, so the buffer must not be resized or freed while this
    // chunk exists.
    entry.chunk.reset(Mix_QuickLoad_RAW(entry.buffer.data(), length));
    if (!entry.chunk) {
        Debug::LogError("Sound: \"" + clip.name() + "\" did not load: " + Mix_GetError());
        return nullptr;
    }
    entry.name = clip.name();
    entry.sampleCount = clip.samples().size();
    return entry.chunk.get();
}

// An idle channel can still report the last chunk it played, so Mix_Playing is asked first.
void SdlAudioOutput::HaltChannelsPlaying(const Mix_Chunk* chunk) {
    for (int channel = 0; channel < Channels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
}

}  // namespace Brisvale::Platform
