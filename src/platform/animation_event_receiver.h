// The interface through which animation events reach the components of the animated object.
#pragma once

#include <string_view>

namespace Brisvale::Platform {

// A component that handles animation events derives from this too. When an animator on its object
// passes an event, every such component on the object is asked in attach order; each returns whether
// `functionName` is one of its methods (and ran it). A name no component knows is logged once per
// animator.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName) = 0;
};

}  // namespace Brisvale::Platform
