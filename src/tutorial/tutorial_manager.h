// The in-level tutorial: when play is about to begin it checks whether the level teaches a lesson and
// lets play start.
#pragma once

#include "platform/component.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::Tutorial {

class TutorialManager : public Platform::Component {
public:
    // Runs when level play waits for the tutorial check.
    void Check();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription waitForTutorial;
};

}  // namespace Brisvale::Scripts::Tutorial
