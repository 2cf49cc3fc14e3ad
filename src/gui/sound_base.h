// The shared sound player: named clips and clip lists played once.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class SoundBase : public Platform::Component {
public:
    static inline Platform::Ref<SoundBase> Instance;

    // `variant` picks the clip of a clip list ("complete" 1 is the second completion sound). Not built
    // yet: it logs that once and plays nothing (docs/architecture.md lists the seams).
    void PlayOneShot(std::string_view clip, int variant = 0);
    // PlayOneShot on the scene's sound base; nothing without one.
    static void Play(std::string_view clip, int variant = 0);

protected:
    void Awake() override;
};

}  // namespace Brisvale::Scripts::GUI
