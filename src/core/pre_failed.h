// The continue offer window: the panel it shows after a loss by moves or time, or by a time bomb,
// granting the continue and giving up.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Core {

class PreFailed : public Platform::Component {
public:
    // Shown on the limit panel's picture on a time level.
    std::string spriteTime = "ui_clock";
    // Element 0: the limit panel (moves or time continue); element 1: the time-bomb panel.
    std::array<Platform::Ref<Platform::GameObject>, 2> objects;

    // Choose the panel; called just before the window is shown.
    virtual void SetFailed();
    virtual void SetBombFailed();
    // The limit panel is showing.
    bool IsFail() const;
    // Grants the continue: moves or seconds from the limit panel, 5 more on every time bomb, then play
    // resumes once the window's clip has played to its end.
    void Continue();
    // Gives up: the level is lost once the window's clip (and a run-out bomb's explosion) has ended.
    void Close();
    // Plays "bannerFailed" on from where it stands and calls `callback` when it has ended.
    void AnimAction(std::function<void()> callback);

private:
    static Platform::Routine AfterClip(float seconds, std::function<void()> callback);
};

}  // namespace Brisvale::Scripts::Core
