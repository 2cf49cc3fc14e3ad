// The shared sound player: named clips and clip lists played once.
#include "gui/sound_base.h"

#include <string>

#include "platform/debug_log.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

void SoundBase::Awake() {
    Instance = this;
}

void SoundBase::Play(std::string_view clip, int variant) {
    if (Instance) Instance->PlayOneShot(clip, variant);
}

void SoundBase::PlayOneShot(std::string_view clip, int) {
    // Not built yet: the clips exist (Platform::Audio), the game's calls do not reach them. Said once.
    static bool told = false;
    if (told) return;
    told = true;
    Platform::Debug::LogWarning("SoundBase::PlayOneShot: playing \"" + std::string(clip) +
                                "\" and the game's other clips through the sound base is not built yet");
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("SoundBase", [] { SoundBase::Instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::GUI
