// The marker of a level restart: it outlives the reload of the game scene and then reopens the level
// start window of the same level.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/routine.h"

#include <string>

namespace Brisvale::Scripts::Core {

class RestartLevel : public Platform::Component {
public:
    // A restart is pending while a marker exists.
    static bool Pending();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(const std::string& sceneName);
    Platform::Routine OpenLevelWhenReady();

    Platform::Event<const std::string&>::Token sceneLoadedToken;
};

}  // namespace Brisvale::Scripts::Core
