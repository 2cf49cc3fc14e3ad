// One world: its scene objects, clock, input, routines and registered systems, and the frame loop.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/engine_system.h"
#include "platform/hook_list.h"
#include "platform/input_state.h"
#include "platform/object_table.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/routine_scheduler.h"
#include "platform/scene_registry.h"
#include "platform/screen.h"

namespace Brisvale::Platform {

// The engine constructed last is the current one, the one game code's statics (Time, Input, Screen,
// GameObject::Find, ...) read; destroying the current engine leaves none current.
//
// One frame, in this order:
//  1. input: the events fed since the last frame (edges valid for this frame);
//  2. systems' PreUpdate;
//  3. each physics step owed by scaled time (at most Clock::MaxStepsPerFrame): FixedUpdate of every
//     started, active and enabled component in creation order, systems' PhysicsStep, then routines
//     waiting for WaitForFixedUpdate;
//  4. Start of components enabled since the last Update phase, then Update, both in creation order;
//  5. routines waiting for the next frame, seconds or a condition, in start order;
//  6. systems' Tweens, then Animation;  7. LateUpdate;  8. systems' Render;
//  9. routines waiting for WaitForEndOfFrame;
// 10. destroys (OnDisable, then OnDestroy, in creation order; then the objects are freed);
// 11. a requested scene load.
// Objects and components created during a phase join from the next phase on.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Asserts that an engine exists; facades that must not fail use CurrentOrNull.
    static Engine& Current();
    static Engine* CurrentOrNull() { return current; }
    void MakeCurrent();

    // Runs one frame of `unscaledTicks` (Clock::TicksPerSecond to the second).
    void Frame(int64_t unscaledTicks);

    void AddSystem(IEngineSystem* system);
    void RemoveSystem(IEngineSystem* system);
    template <class T>
    T* GetSystem() const;
    // The registered T, or a new one owned by the engine (destroyed after the scene objects).
    template <class T>
    T& GetOrAddSystem();
    // The current engine's T, added on first use (CurrentSystem) or only when registered (FindSystem);
    // null without an engine. The systems' own Current() and Find() are these.
    template <class T>
    static T* CurrentSystem() {
        return current ? &current->GetOrAddSystem<T>() : nullptr;
    }
    template <class T>
    static T* FindSystem() {
        return current ? current->GetSystem<T>() : nullptr;
    }

    // The driver's notices: OnApplicationPause / OnApplicationQuit of active, enabled components.
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    Clock& clock() { return clockState; }
    const Clock& clock() const { return clockState; }
    InputState& input() { return inputState; }
    RoutineScheduler& routines() { return scheduler; }
    SceneRegistry& scenes() { return sceneRegistry; }
    // Live game objects, destroyed ones included until they are freed.
    size_t gameObjectCount() const { return gameObjects.size(); }

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Camera;
    friend class Screen;

    struct DelayedDestroy {
        Ref<Object> object;
        int64_t dueTicks;
    };

    // Reusable lists for hook passes that may nest (a hook deactivating another object).
    class ScratchLease {
    public:
        explicit ScratchLease(Engine& engine);
        ~ScratchLease() { --engine.scratchDepth; }
        std::vector<Component*>& list;

    private:
        Engine& engine;
    };

    static bool CreatedBefore(const Object* a, const Object* b);
    void Register(Object& object);
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    void AttachComponent(GameObject& gameObject, std::unique_ptr<Component> component);
    void SetActive(GameObject& gameObject, bool active);
    void SetEnabled(Component& component, bool enabled);
    void SetHookPaused(Component& component, uint8_t hookBit, bool paused);
    // Recomputes activeInHierarchy below `gameObject` and runs the hooks that follow from it.
    void PropagateActivation(GameObject& gameObject);
    void CollectActivation(GameObject& gameObject, std::vector<Component*>& changed);
    // Brings one component's hooks in line with its object's activation and its enabled flag.
    void Refresh(Component& component);
    void QueueStart(Component& component);

    void Destroy(Object* object, float delaySeconds);
    void CollectDestroyed(GameObject& gameObject);
    void ProcessDelayedDestroys();
    void ProcessDestroys();
    void Free();
    void LoadPendingScene();

    void RunStarts();
    void RunHook(HookList& list, void (Component::*hook)(), uint8_t hookBit, const char* name);
    // Brings the component's membership of the per-frame hook lists in line with its state.
    void SyncHookLists(Component& component);
    void CallHook(Component& component, void (Component::*hook)(), const char* name);
    template <class Hook>
    void ForEachActiveComponent(const char* name, Hook hook);
    template <class Phase>
    void ForEachSystem(const char* name, Phase phase);

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

    static Engine* current;

    Clock clockState;
    InputState inputState;
    ObjectTable objects;
    RoutineScheduler scheduler{clockState};
    SceneRegistry sceneRegistry;
    int screenWidth = Screen::DefaultWidth;
    int screenHeight = Screen::DefaultHeight;
    ScreenOrientation requestedOrientation = ScreenOrientation::AutoRotation;

    uint64_t lastCreationSequence = 0;
    // Creation order.
    std::vector<std::unique_ptr<GameObject>> gameObjects;
    // Every component except transforms, in creation order: the rare hooks walk it.
    std::vector<Component*> hookComponents;
    // The per-frame passes walk only the components that have the hook and may take it now.
    HookList fixedUpdateHooks;
    HookList updateHooks;
    HookList lateUpdateHooks;
    // Root objects in sibling order.
    std::vector<Transform*> roots;
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingComponents;
    std::vector<GameObject*> pendingGameObjects;
    std::vector<Component*> dyingComponents;
    std::vector<GameObject*> dyingGameObjects;
    std::vector<DelayedDestroy> delayedDestroys;
    // Enabled cameras in creation order.
    std::vector<Camera*> cameras;
    std::deque<std::vector<Component*>> scratch;
    size_t scratchDepth = 0;

    // Registration order; removed systems are null until the end of the frame.
    std::vector<IEngineSystem*> systems;
    std::vector<std::unique_ptr<IEngineSystem>> ownedSystems;
    // Changes with every change of `systems`, and differs between engines.
    uint64_t systemsStamp = NewSystemsStamp();
    static uint64_t NewSystemsStamp();

    bool inFrameFlag = false;
};

template <class T>
T* Engine::GetSystem() const {
    // Queries look their system up all the time; the last answer per type stands until this engine's
    // systems change (the stamp is unique across engines, so a new engine at the same address misses).
    struct Cached {
        uint64_t stamp = 0;
        T* system = nullptr;
    };
    static thread_local Cached cached;
    if (cached.stamp == systemsStamp) return cached.system;
    T* found = nullptr;
    for (IEngineSystem* system : systems)
        if (auto* match = dynamic_cast<T*>(system)) {
            found = match;
            break;
        }
    cached = {systemsStamp, found};
    return found;
}

template <class T>
T& Engine::GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    auto owned = std::make_unique<T>();
    T& added = *owned;
    ownedSystems.push_back(std::move(owned));
    AddSystem(&added);
    return added;
}

}  // namespace Brisvale::Platform
