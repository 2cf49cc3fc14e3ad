// The window controller every menu window carries: what the window does when its clip ends and when
// its buttons are pressed, chosen by the window object's name.
#pragma once

#include "platform/animation_event_receiver.h"
#include "platform/component.h"

#include <string_view>

namespace Brisvale::Scripts::GUI {

class AnimationEventManager : public Platform::Component, public Platform::AnimationEventReceiver {
public:
    // The end of the window's clip.
    void OnFinished();
    // The window's Play button.
    void Play();

    bool OnAnimationEvent(std::string_view functionName) override;
};

}  // namespace Brisvale::Scripts::GUI
