// The life refill clock: catches up on the time passed since the lives were last counted (also while
// the game was closed), then counts down to the next life every frame; and the label showing it.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class LIFESAddCounter : public Platform::Component {
public:
    float TotalTimeForRestLife = 0;  // seconds for one life
    bool startTimer = false;
    Platform::Ref<Platform::Text> label;  // optional: the time to the next life, or "MAX"

    // Subtracts `tick` seconds; when the next life is due it is given (at most one per call).
    void TimeCount(float tick);
    // Counts the time passed since the lives were last counted; false when the lives were refilled
    // to the cap by it (nothing left to count).
    bool CheckPassedTime();
    // "hh:mm:ss" with hours, else "mm:ss"; each part taken down to a whole number.
    static std::string FormatTime(float seconds, bool withHours);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void ShowLabel();

    // The lives were full when last looked at: the time since then earns nothing.
    bool wasFull = false;
    int shownSeconds = -1;
};

}  // namespace Brisvale::Scripts::GUI
