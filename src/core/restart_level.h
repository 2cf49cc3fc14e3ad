// The marker of a level restart: it outlives the reload of the game scene and then reopens the level
// start window of the same level.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/live_count.h"
#include "platform/routine.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::Core {

class RestartLevel : public Platform::Component {
public:
    // A restart is pending while a marker exists.
    static bool Pending();

protected:
    void Awake() override;

private:
    void OnSceneLoaded(const std::string& sceneName);
    Platform::Routine OpenLevelWhenReady();

    Platform::Subscription sceneLoaded;
    Platform::LiveCount<RestartLevel> live;
};

}  // namespace Brisvale::Scripts::Core
