// The shared sound player: named clips and clip lists played once.
#include "gui/sound_base.h"

namespace Brisvale::Scripts::GUI {

void SoundBase::Awake() {
    Instance = this;
}

void SoundBase::PlayOneShot(std::string_view, int) {}

}  // namespace Brisvale::Scripts::GUI
