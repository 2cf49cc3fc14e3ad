// A pooled effect that goes back to its pool a while after it is shown.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::System {

class PooledEffect : public Platform::Component {
public:
    float lifetime = 1;  // seconds shown

protected:
    void OnEnable() override;

private:
    Platform::Routine ReturnToPool();
};

}  // namespace Brisvale::Scripts::System
