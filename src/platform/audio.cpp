// The sound facade: one-shot clips, looping music, the mixer, and the library of clips by name.
#include "platform/audio.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/debug_log.h"
#include "platform/engine.h"

namespace Brisvale::Platform {

// Plays go through a per-engine State, which pairs the mixer's gains with the output in use: the
// routed one, or its own recorder when none is set. The mixer holds that output's address, so a
// State must stay where it was built, and a change of output has to update both `routed` and the
// mixer. Clips and lists come from two process-wide maps, filled from the installed source on
// first lookup.
struct Audio::State : public IEngineSystem {
    State() { mixer.SetOutput(&recorder); }

    AudioOutput& output() { return routed ? *routed : recorder; }

    AudioMixer mixer;
    RecordingAudioOutput recorder;
    AudioOutput* routed = nullptr;
    const AudioClip* musicClip = nullptr;
    bool musicPlaying = false;
};

namespace {

// Map nodes never move: the references handed out stay valid for the process. Main thread only.
std::map<std::string, AudioClip, std::less<>> clipLibrary;
std::map<std::string, std::vector<AudioClip>, std::less<>> listLibrary;
// Constant-initialised, so a catalogue installed while static objects are built is never overwritten.
constinit Audio::ClipSource clipSource{};

}  // namespace

// Looked up afresh on each call, because the answer changes with the current engine.
Audio::State& Audio::Current() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->GetOrAddSystem<State>();
    static State withoutEngine;
    return withoutEngine;
}

void Audio::PlayOneShot(const AudioClip& clip) {
    if (clip.samples().empty()) return;
    State& state = Current();
    state.output().PlayOneShot(clip, state.mixer.Gain(AudioChannel::Sound));
}

void Audio::PlayMusic(const AudioClip& clip) {
    if (clip.samples().empty()) return;
    State& state = Current();
    // Compared by address, so an equal copy of the clip counts as new music. After StopMusic the
    // same clip starts again.
    if (state.musicPlaying && state.musicClip == &clip) return;
    state.musicClip = &clip;
    state.musicPlaying = true;
    state.output().PlayMusic(clip, state.mixer.Gain(AudioChannel::Music));
}

void Audio::StopMusic() {
    State& state = Current();
    state.musicPlaying = false;
    state.output().StopMusic();
}

const AudioClip* Audio::music() {
    return Current().musicClip;
}

bool Audio::isMusicPlaying() {
    return Current().musicPlaying;
}

void Audio::SetClipSource(ClipSource source) {
    // Affects later first lookups only; names already in the maps keep what they have.
    clipSource = source;
}

const AudioClip& Audio::Clip(std::string_view name) {
    if (const auto found = clipLibrary.find(name); found != clipLibrary.end()) return found->second;
    std::optional<AudioClip> made = clipSource.clip ? clipSource.clip(name) : std::nullopt;
    if (!made) Debug::LogError("Audio: no clip named \"" + std::string(name) + "\"");
    // A failed lookup is stored too, as an empty clip. That keeps the error to one per name, and a
    // source installed later does not fill that name.
    AudioClip clip = made ? std::move(*made) : AudioClip(std::string(name), {});
    return clipLibrary.emplace(std::string(name), std::move(clip)).first->second;
}

const std::vector<AudioClip>& Audio::Clips(std::string_view listName) {
    if (const auto found = listLibrary.find(listName); found != listLibrary.end()) return found->second;
    std::vector<AudioClip> made = clipSource.list ? clipSource.list(listName) : std::vector<AudioClip>{};
    // An empty list from the source is treated like an unknown name.
    if (made.empty()) Debug::LogError("Audio: no clip list named \"" + std::string(listName) + "\"");
    return listLibrary.emplace(std::string(listName), std::move(made)).first->second;
}

AudioMixer& Audio::Mixer() {
    return Current().mixer;
}

void Audio::SetOutput(AudioOutput* output) {
    State& state = Current();
    // Must run before `routed` changes, since output() would otherwise name the new target and the
    // old one would play on. musicPlaying stays true so the music can restart below.
    if (state.musicPlaying) state.output().StopMusic();
    state.routed = output;
    AudioOutput& target = state.output();
    state.mixer.SetOutput(&target);
    // The new output has not heard of earlier mixer changes, so it gets both current gains before
    // any play.
    target.SetGain(AudioChannel::Sound, state.mixer.Gain(AudioChannel::Sound));
    target.SetGain(AudioChannel::Music, state.mixer.Gain(AudioChannel::Music));
    if (state.musicPlaying) target.PlayMusic(*state.musicClip, state.mixer.Gain(AudioChannel::Music));
}

RecordingAudioOutput& Audio::Recorder() {
    return Current().recorder;
}

}  // namespace Brisvale::Platform
