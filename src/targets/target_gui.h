// One entry of the target panel: the target's image, what is still missing, and a tick once it is done.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/vector.h"
#include "targets/targets_types.h"

namespace Brisvale::Scripts::TargetScripts {

class TargetGUI : public Platform::Component {
public:
    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::Text> countLabel;
    Platform::Ref<Platform::GameObject> check;  // the tick shown once the target is reached
    std::weak_ptr<TargetSystem::TargetCounter> counter;

    // Shows `bound`'s panel image and keeps its count on screen.
    void Bind(const std::shared_ptr<TargetSystem::TargetCounter>& bound);
    std::string_view ImageName() const;

    // Where a collect flight for the entry showing `imageName` ends, in world units: the entry's place
    // under the main camera, or the top middle of the view when no entry shows that image.
    static Platform::Vector3 GetTargetGUIPosition(std::string_view imageName);

protected:
    void Update() override;

private:
    int shownCount = -1;
};

}  // namespace Brisvale::Scripts::TargetScripts
