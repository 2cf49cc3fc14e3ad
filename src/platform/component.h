// Behaviour attached to a game object: lifecycle hooks called by the engine, and the routines it owns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/platform_types.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace Brisvale::Platform {

// Hook semantics, all in the global creation order of components:
// - Awake once, when the component is added to an object active in the hierarchy, or when its object
//   first becomes active.
// - OnEnable after Awake and whenever it becomes active and enabled again; OnDisable when it stops
//   being so (deactivated, disabled, or destroyed: then at the end of the frame, before OnDestroy).
// - Start once, in the first Update phase after it was first enabled, before any Update; FixedUpdate
//   skips components not yet started.
// - OnDestroy at the end of the frame it was destroyed in, for components that had their Awake.
// An exception escaping a hook is logged and the frame goes on.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform& transform() const;
    const std::string& name() const override;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Out of the Update pass by its own PauseUpdate.
    bool UpdatePaused() const { return pausedHooks & UpdateHook; }

    // Runs the routine at once up to its first suspension. Refused (logged, routine dropped) on a
    // destroyed component or an object inactive in the hierarchy. Disabling the component does not stop
    // its routines; deactivating its object or destroying it ends them at once. A member routine of
    // another object belongs on that object's component, or it outlives its `this`.
    RoutineHandle StartCoroutine(Routine routine);
    // Only routines started by this component are stopped.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The bodies of the per-frame hooks tell the engine that the class has none of its own, and the
    // component leaves that hook's pass; an override does not call them.
    virtual void Update() { hooksWithoutBody |= UpdateHook; }
    virtual void FixedUpdate() { hooksWithoutBody |= FixedUpdateHook; }
    virtual void LateUpdate() { hooksWithoutBody |= LateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Takes the component out of the Update pass until ResumeUpdate, for one with nothing to do until
    // something it watches tells it. Resumed during a pass, it is reached in that pass when it comes after
    // the component running, as if it had never left.
    void PauseUpdate();
    void ResumeUpdate();

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    // Bits of the per-frame hooks.
    static constexpr uint8_t FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4;

    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awakened = false;
    // OnEnable ran and its OnDisable has not yet.
    bool enableHooked = false;
    bool started = false;
    bool startQueued = false;
    // Routines this component owns; lets deactivation skip the scheduler when there are none.
    uint32_t routineCount = 0;
    // The per-frame hooks whose pass this component is in, and those it has no body for.
    uint8_t hookLists = 0;
    uint8_t hooksWithoutBody = 0;
    // The per-frame hooks the component has paused itself out of.
    uint8_t pausedHooks = 0;
};

}  // namespace Brisvale::Platform

// GameObject and Transform complete the scene-object types; including any of the three gives all three.
#include "platform/game_object.h"
