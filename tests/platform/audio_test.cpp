// The sound facade in a headless engine: the recorder sees plays in order, music state, volumes, outputs.
#include "platform/audio.h"

#include <ostream>

#include <gtest/gtest.h>

#include "platform/headless_driver.h"

using namespace Brisvale::Platform;

namespace Brisvale::Platform {

// Exercises the Audio facade inside a HeadlessDriver, where a recorder takes the place of a sound
// device. Plays become entries holding clip, game time, channel and gain, and the mixer supplies
// that gain. Each test builds its driver first, because a new engine starts with fresh volumes and
// an empty record. PrintTo sits in the entry type's namespace so that GoogleTest finds it and
// prints readable entries on failure.
void PrintTo(const RecordingAudioOutput::Entry& entry, std::ostream* out) {
    *out << "{" << entry.clip << ", t=" << entry.time << ", "
         << (entry.channel == AudioChannel::Sound ? "sound" : "music") << ", gain=" << entry.gain << "}";
}

}  // namespace Brisvale::Platform

namespace {

using Entry = RecordingAudioOutput::Entry;

TEST(Audio, TheRecorderSeesEveryPlayInOrderWithItsGameTime) {
    HeadlessDriver driver;
    Audio::PlayOneShot(Audio::Clip("click"));
    // Thirty frames bring the game time to 0.5 seconds, the time expected on the later plays.
    driver.RunFrames(30);
    Audio::PlayOneShot(Audio::Clips("swish")[1]);
    Audio::PlayMusic(Audio::Clips("music")[0]);
    Audio::PlayOneShot(Audio::Clip("click"));
    EXPECT_EQ(Audio::Recorder().entries(), (std::vector<Entry>{{"click", 0.0f, AudioChannel::Sound, 1.0f},
                                                               {"swish2", 0.5f, AudioChannel::Sound, 1.0f},
                                                               {"music1", 0.5f, AudioChannel::Music, 1.0f},
                                                               {"click", 0.5f, AudioChannel::Sound, 1.0f}}));
    // Names without a channel lists sounds only, so music1 is absent here although entries holds
    // it.
    EXPECT_EQ(Audio::Recorder().Names(), (std::vector<std::string>{"click", "swish2", "click"}));
    EXPECT_EQ(Audio::Recorder().Count("click"), 2);
    Audio::Recorder().Clear();
    EXPECT_TRUE(Audio::Recorder().entries().empty());
}

TEST(Audio, PlaysCarryTheMixerGainOfTheirChannel) {
    HeadlessDriver driver;
    Audio::Mixer().SetFloat("SoundVolume", -80.0f);
    Audio::PlayOneShot(Audio::Clip("alert"));
    // The gain is fixed when a clip is played: raising the volume now must not alter the first
    // entry's 0.
    Audio::Mixer().SetFloat("SoundVolume", 1.0f);
    Audio::PlayOneShot(Audio::Clip("alert"));
    Audio::Mixer().SetFloat("MusicVolume", -80.0f);
    Audio::PlayMusic(Audio::Clips("music")[1]);
    const auto& entries = Audio::Recorder().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].gain, 0.0f);
    EXPECT_NEAR(entries[1].gain, 1.1220185f, 1e-5f);
    EXPECT_EQ(entries[2].gain, 0.0f);
    EXPECT_EQ(Audio::Recorder().Gain(AudioChannel::Music), 0.0f);
}

TEST(Audio, MusicKeepsItsClipAndDoesNotRestartTheSameTrack) {
    HeadlessDriver driver;
    const AudioClip& map = Audio::Clips("music")[0];
    const AudioClip& level = Audio::Clips("music")[1];
    EXPECT_EQ(Audio::music(), nullptr);
    EXPECT_FALSE(Audio::isMusicPlaying());

    Audio::PlayMusic(map);
    // The same track is already playing, so this second call adds no entry.
    Audio::PlayMusic(map);
    EXPECT_EQ(Audio::Recorder().Names(AudioChannel::Music), (std::vector<std::string>{"music1"}));
    EXPECT_EQ(Audio::Recorder().music(), "music1");

    Audio::PlayMusic(level);
    EXPECT_EQ(Audio::music(), &level);
    EXPECT_EQ(Audio::Recorder().music(), "music2");

    Audio::StopMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    // Stopping keeps the clip selected; only the playing state and the output's current music are
    // cleared.
    EXPECT_EQ(Audio::music(), &level);
    EXPECT_EQ(Audio::Recorder().music(), "");
    // The rule against restarting holds only while the track plays. After a stop the same clip
    // starts again, which gives the second "music2".
    Audio::PlayMusic(level);
    EXPECT_EQ(Audio::Recorder().Names(AudioChannel::Music),
              (std::vector<std::string>{"music1", "music2", "music2"}));
}

TEST(Audio, AnEmptyClipPlaysNothing) {
    HeadlessDriver driver;
    // A clip without samples is dropped before it reaches the recorder, on either channel.
    Audio::PlayOneShot(AudioClip("silence", {}));
    Audio::PlayMusic(AudioClip());
    EXPECT_TRUE(Audio::Recorder().entries().empty());
    EXPECT_FALSE(Audio::isMusicPlaying());
}

TEST(Audio, EachEngineStartsAtFullVolumeWithAnEmptyRecorder) {
    {
        // The inner scope ends the first engine, with its sound muted and music running, before
        // the second is built.
        HeadlessDriver first;
        Audio::Mixer().SetFloat("SoundVolume", -80.0f);
        Audio::PlayMusic(Audio::Clips("music")[0]);
    }
    HeadlessDriver second;
    EXPECT_EQ(Audio::Mixer().Decibels(AudioChannel::Sound), 0.0f);
    EXPECT_TRUE(Audio::Recorder().entries().empty());
    EXPECT_FALSE(Audio::isMusicPlaying());
}

TEST(Audio, AnotherOutputTakesThePlaysTheVolumesAndTheMusic) {
    HeadlessDriver driver;
    // This level gives a gain of about 0.5. It is set before the switch, so the new output must be
    // told the current volumes, not just later changes.
    Audio::Mixer().SetFloat("MusicVolume", -6.0206f);
    Audio::PlayMusic(Audio::Clips("music")[0]);

    RecordingAudioOutput device;
    Audio::SetOutput(&device);
    // Switching outputs stops the music on the old one and starts it on the new one.
    EXPECT_EQ(Audio::Recorder().music(), "");
    EXPECT_EQ(device.music(), "music1");
    EXPECT_NEAR(device.Gain(AudioChannel::Music), 0.5f, 1e-4f);
    Audio::PlayOneShot(Audio::Clip("cash"));
    Audio::Mixer().SetFloat("SoundVolume", -80.0f);
    EXPECT_EQ(device.Gain(AudioChannel::Sound), 0.0f);
    EXPECT_EQ(device.Names(), (std::vector<std::string>{"cash"}));

    // Null brings the recorder back. It also detaches the local device, which is destroyed before
    // the driver.
    Audio::SetOutput(nullptr);
    EXPECT_EQ(device.music(), "");
    EXPECT_EQ(Audio::Recorder().music(), "music1");
    // The recorder learns of the volume set while it was detached, but the cash play went to the
    // device alone.
    EXPECT_EQ(Audio::Recorder().Gain(AudioChannel::Sound), 0.0f);
    EXPECT_EQ(Audio::Recorder().Count("cash"), 0);
}

TEST(Audio, AnEndlessRunKeepsOnlyTheRecentPlays) {
    HeadlessDriver driver;
    const AudioClip& click = Audio::Clip("click");
    for (std::size_t i = 0; i < RecordingAudioOutput::MaxEntries * 3; ++i) Audio::PlayOneShot(click);
    EXPECT_LE(Audio::Recorder().entries().size(), RecordingAudioOutput::MaxEntries);
    // Old entries may be dropped in blocks, but at least half the limit must remain, so a plain
    // clear at the limit would not do.
    EXPECT_GE(Audio::Recorder().entries().size(), RecordingAudioOutput::MaxEntries / 2);
}

}  // namespace
