// The interface through which a subsystem (HTTP, physics, tweens, animation, drawing) joins the frame.
#pragma once

#include "platform/platform_types.h"

namespace Brisvale::Platform {

// Phases are called in registration order, at their places in the frame (engine.h). A system removes
// itself from its engine when it is destroyed first; an engine destroyed first forgets it.
class IEngineSystem {
public:
    virtual ~IEngineSystem();

    virtual void PreUpdate() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void Tweens(float /*dt*/, float /*unscaledDt*/) {}
    virtual void Animation(float /*dt*/) {}
    virtual void Render() {}
    virtual void OnSceneUnloaded() {}

protected:
    IEngineSystem() = default;
    IEngineSystem(const IEngineSystem&) = delete;
    IEngineSystem& operator=(const IEngineSystem&) = delete;

private:
    friend class Engine;
    Engine* registeredWith = nullptr;
};

}  // namespace Brisvale::Platform
