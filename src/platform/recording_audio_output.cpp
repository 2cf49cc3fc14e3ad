// The headless audio output: keeps every play (clip, game time, channel, gain) for tests to read.
#include "platform/recording_audio_output.h"

#include <algorithm>

#include "platform/time.h"

namespace Brisvale::Platform {

void RecordingAudioOutput::PlayOneShot(const AudioClip& clip, float gain) {
    Record(clip, AudioChannel::Sound, gain);
}

void RecordingAudioOutput::PlayMusic(const AudioClip& clip, float gain) {
    Record(clip, AudioChannel::Music, gain);
    // Music that follows other music replaces the name without a StopMusic in between; both plays
    // stay in the record.
    loopingClip = clip.name();
}

void RecordingAudioOutput::StopMusic() {
    loopingClip.clear();
}

void RecordingAudioOutput::SetGain(AudioChannel channel, float gain) {
    // Only Gain() reads this value; a recorded entry keeps the gain passed with its play. The
    // channel indexes the array directly, so its value must be 0 or 1.
    gains[static_cast<std::size_t>(channel)] = gain;
}

std::vector<std::string> RecordingAudioOutput::Names(AudioChannel channel) const {
    std::vector<std::string> names;
    for (const Entry& entry : played)
        if (entry.channel == channel) names.push_back(entry.clip);
    return names;
}

int RecordingAudioOutput::Count(std::string_view clip) const {
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [clip](const Entry& entry) { return entry.clip == clip; }));
}

void RecordingAudioOutput::Record(const AudioClip& clip, AudioChannel channel, float gain) {
    // Trimming before the append keeps the record within the limit: at 4096 entries the oldest
    // 2048 go and the new play becomes number 2049, so the survivors are not shifted on every
    // play.
    if (played.size() >= MaxEntries) played.erase(played.begin(), played.begin() + MaxEntries / 2);
    played.push_back({clip.name(), Time::time(), channel, gain});
}

}  // namespace Brisvale::Platform
