// The cool-downs of the rewarded-advertisement gifts of the gem and the life shops: each catches up on
// the server time passed since its anchor, then counts down every frame; 0 or less means offered.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class RewardCooldownCounter : public Platform::Component {
public:
    enum class Gift { Gems, Lives };

    explicit RewardCooldownCounter(Gift gift) : gift(gift) {}

    bool startTimer = false;
    Platform::Ref<Platform::Text> textTxt;  // optional: the time left, or "Free"

    // Counts the time passed since the anchor; true while the cool-down runs.
    bool CatchUp();

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // The economy's timer and anchor this counter runs, and its configured length in seconds.
    double& Timer() const;
    std::string& Anchor() const;
    float Length() const;
    bool LengthHasHours() const;
    void CountDown(float seconds);
    void ShowLabel();

    Gift gift;
    int shownSeconds = -1;
};

// The life shop's gift.
class HEARTSAddCounter : public RewardCooldownCounter {
public:
    HEARTSAddCounter() : RewardCooldownCounter(Gift::Lives) {}
};

// The gem shop's gift.
class GOLDSAddCounter : public RewardCooldownCounter {
public:
    GOLDSAddCounter() : RewardCooldownCounter(Gift::Gems) {}
};

}  // namespace Brisvale::Scripts::GUI
