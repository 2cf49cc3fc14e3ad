// The shared sound player: named clips and clip lists played once.
#include "gui/sound_base.h"

#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

void SoundBase::Awake() {
    Instance = this;
}

void SoundBase::PlayOneShot(std::string_view, int) {}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("SoundBase", [] { SoundBase::Instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::GUI
