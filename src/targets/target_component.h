// The marker of a board object (a cell's block or a piece) that counts for one of the level's targets.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/platform_types.h"

namespace Brisvale::Scripts::TargetScripts {

class TargetComponent : public Platform::Component {
public:
    // Raised with the marked object when it is destroyed, unless the application is quitting.
    static inline Platform::Event<Platform::GameObject*> OnDestroyEvent;

protected:
    void OnDestroy() override;
};

}  // namespace Brisvale::Scripts::TargetScripts
