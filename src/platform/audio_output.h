// Where played sounds go: the headless recorder in tests and autoplay, the sound device on the desktop.
#pragma once

#include "platform/audio_channel.h"
#include "platform/audio_clip.h"

namespace Brisvale::Platform {

// Gains are linear amplitudes (0 silent, 1 unity) worked out by the mixer. A clip passed in may be
// kept by reference while it plays, so it must outlive the play (library clips live for the process).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts `clip` once on the sound channel, over whatever already plays there.
    virtual void PlayOneShot(const AudioClip& clip, float gain) = 0;
    // Starts `clip` looping on the music channel in place of the music that played.
    virtual void PlayMusic(const AudioClip& clip, float gain) = 0;
    virtual void StopMusic() = 0;
    // A mixer change: applies at once to what plays on `channel` and to later plays.
    virtual void SetGain(AudioChannel channel, float gain) = 0;
};

}  // namespace Brisvale::Platform
