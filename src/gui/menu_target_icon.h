// The targets of the level start window: the first target's description and the targets' pictures.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class MenuTargetIcon : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Image>> images;  // at least as many as a level has targets
    Platform::Ref<Platform::Text> description;

protected:
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::GUI
