// The sub-level markers: one per field of the level, the current one lit, the last one pulsing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::GUI {

class LevelStep : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::GameObject>> LevelSteps;         // one per possible sub-level
    std::vector<Platform::Ref<Platform::GameObject>> CurrentLevelSteps;  // the highlight of each

protected:
    void OnEnable() override;

private:
    Platform::Routine Follow();
};

}  // namespace Brisvale::Scripts::GUI
