// One world: its scene objects, clock, input, routines and registered systems, and the frame loop.
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/assert.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/guarded.h"
#include "platform/static_resets.h"
#include "platform/transform.h"

namespace Brisvale::Platform {

namespace {
// Destroy hooks may destroy further objects; rounds beyond this carry over to the next frame.
constexpr int MaxDestroyRounds = 16;

// `who` names the culprit; it is asked only when something was thrown.
template <class Who, class F>
void Guarded(const char* what, Who&& who, F&& body) {
    // The qualified name is needed: this three-argument template would hide the shared one from a
    // plain call.
    Platform::Guarded([&] { return std::string("Exception in ") + what + " of '" + who() + "'"; }, body);
}

std::string NameOfSystem() {
    return "a system";
}
}  // namespace

// Set by MakeCurrent, on construction and at the start of each frame, so with several engines it
// is the one built or run last.
Engine* Engine::current = nullptr;

// One counter serves all engines, so two system lists cannot carry the same stamp. It is atomic,
// so engines on different threads still draw different numbers, and the first stamp is 1.
uint64_t Engine::NewSystemsStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Leaves no dangling pointer in the engine's list. When the engine goes first, its destructor
// clears registeredWith and nothing is done here.
IEngineSystem::~IEngineSystem() {
    if (registeredWith) registeredWith->RemoveSystem(this);
}

// Lends out a list by nesting depth, so an activation started from inside another one gets a list
// of its own. A nested lease may append to scratch while the outer list is in use, so growing
// scratch must not move its elements.
Engine::ScratchLease::ScratchLease(Engine& owner)
    : list(owner.scratchDepth < owner.scratch.size() ? owner.scratch[owner.scratchDepth]
                                                     : owner.scratch.emplace_back()),
      engine(owner) {
    ++engine.scratchDepth;
    list.clear();
}

Engine::Engine() {
    MakeCurrent();
}

// Objects go first, by the normal destroy path so that their hooks run, then the lists of plain
// pointers, then the memory, and the systems last. Hooks can therefore still use the systems.
Engine::~Engine() {
    // Destroy hooks of the last objects see this engine; another engine that was current stays so.
    Engine* const previous = current;
    MakeCurrent();
    for (int round = 0; round < MaxDestroyRounds && !gameObjects.empty(); ++round) {
        const size_t count = roots.size();
        // Destroy only marks, so roots does not shrink during this loop. Roots added meanwhile
        // wait for the next round.
        for (size_t i = 0; i < count; ++i) Destroy(roots[i]->gameObject(), 0);
        ProcessDestroys();
    }
    if (!gameObjects.empty())
        Debug::LogError(
            "Engine shut down while destroy hooks kept creating objects; the rest are freed without hooks");
    // These lists hold plain pointers, so they are emptied before gameObjects frees what they
    // point to.
    hookComponents.clear();
    fixedUpdateHooks.Clear();
    updateHooks.Clear();
    lateUpdateHooks.Clear();
    pendingStart.clear();
    cameras.clear();
    gameObjects.clear();
    while (!ownedSystems.empty()) ownedSystems.pop_back();
    // What is left was registered but is not owned here and may outlive the engine. Without this
    // its destructor would call RemoveSystem on a dead engine.
    for (IEngineSystem* system : systems)
        if (system) system->registeredWith = nullptr;
    systems.clear();
    systemsStamp = NewSystemsStamp();
    current = previous == this ? nullptr : previous;
    ObjectTable::current = current ? &current->objects : nullptr;
    // The game's statics belong to the game the last engine ran; the next one starts afresh.
    if (!current) StaticResets::ResetAll();
}

Engine& Engine::Current() {
    BV_ASSERT(current, "no engine exists: construct an Engine (or a HeadlessDriver) first");
    return *current;
}

// Both pointers move together, so that the current object table is the one of the current engine.
void Engine::MakeCurrent() {
    current = this;
    ObjectTable::current = &objects;
}

// ---- systems

void Engine::AddSystem(IEngineSystem* system) {
    if (!system) {
        Debug::LogError("AddSystem with a null system; ignored");
        return;
    }
    // Adding a system again keeps its place in the order, which is the order of registration.
    if (system->registeredWith == this) return;
    // A system belongs to one engine at a time.
    if (system->registeredWith) system->registeredWith->RemoveSystem(system);
    system->registeredWith = this;
    systems.push_back(system);
    systemsStamp = NewSystemsStamp();
}

void Engine::RemoveSystem(IEngineSystem* system) {
    if (!system || system->registeredWith != this) return;
    system->registeredWith = nullptr;
    // The slot is set to null rather than erased, because ForEachSystem may be walking the list by
    // index. Outside a frame the nulls are dropped at once, otherwise at the frame's end.
    std::replace(systems.begin(), systems.end(), system, static_cast<IEngineSystem*>(nullptr));
    if (!inFrameFlag) std::erase(systems, nullptr);
    systemsStamp = NewSystemsStamp();
}

// The size and the slot are read anew on each turn, since a phase may add systems and make the
// vector move.
template <class Phase>
void Engine::ForEachSystem(const char* name, Phase phase) {
    // Systems added during a phase join it; removed ones are null until the frame ends.
    for (size_t i = 0; i < systems.size(); ++i)
        if (IEngineSystem* system = systems[i]) Guarded(name, NameOfSystem, [&] { phase(*system); });
}

// ---- the frame

void Engine::Frame(int64_t unscaledTicks) {
    if (inFrameFlag) {
        Debug::LogError("Engine::Frame called from inside a frame; ignored");
        return;
    }
    MakeCurrent();
    inFrameFlag = true;

    // With 0 steps the frame skips the fixed loop and goes straight to the starts.
    const int steps = clockState.BeginFrame(unscaledTicks);
    inputState.BeginFrame();
    ForEachSystem("PreUpdate", [](IEngineSystem& system) { system.PreUpdate(); });

    for (int step = 0; step < steps; ++step) {
        clockState.BeginFixedStep();
        RunHook(fixedUpdateHooks, &Component::FixedUpdate, Component::FixedUpdateHook, "FixedUpdate");
        ForEachSystem("PhysicsStep",
                      [](IEngineSystem& system) { system.PhysicsStep(Clock::FixedDeltaTime); });
        scheduler.ResumeFixedUpdateWaits();
        clockState.EndFixedStep();
    }

    // Starts come after the fixed steps and before Update. A component queued before this frame
    // gets its first Update in it, but its first FixedUpdate in a later one.
    RunStarts();
    RunHook(updateHooks, &Component::Update, Component::UpdateHook, "Update");
    scheduler.ResumeFrameWaits();

    const float dt = Clock::TicksToSeconds(clockState.frameScaledTicks());
    const float unscaledDt = Clock::TicksToSeconds(clockState.frameUnscaledTicks());
    // Tweens get scaled and unscaled time and choose between them; the animation phase gets scaled
    // time only.
    ForEachSystem("Tweens", [dt, unscaledDt](IEngineSystem& system) { system.Tweens(dt, unscaledDt); });
    ForEachSystem("Animation", [dt](IEngineSystem& system) { system.Animation(dt); });
    RunHook(lateUpdateHooks, &Component::LateUpdate, Component::LateUpdateHook, "LateUpdate");
    ForEachSystem("Render", [](IEngineSystem& system) { system.Render(); });
    scheduler.ResumeEndOfFrameWaits();

    // Due delayed destroys join the pending ones first, so both are freed in this frame. The scene
    // load comes last, so the components its builder makes have their Start in the next frame.
    ProcessDelayedDestroys();
    ProcessDestroys();
    LoadPendingScene();

    std::erase(systems, nullptr);
    inFrameFlag = false;
}

bool Engine::CreatedBefore(const Object* a, const Object* b) {
    return a->creationSequence < b->creationSequence;
}

void Engine::RunStarts() {
    // The queue is in the order of enabling, while Start is to run in the order of creation.
    std::sort(pendingStart.begin(), pendingStart.end(), CreatedBefore);
    // Components first enabled by a Start join this pass, after the others.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component& component = *pendingStart[i];
        // Cleared before the test, so a component skipped here because it is disabled can be
        // queued again when it is next enabled.
        component.startQueued = false;
        if (component.started || !component.isActiveAndEnabled()) continue;
        // Set before the call, so a Start that disables and enables its own component does not
        // queue it a second time.
        component.started = true;
        SyncHookLists(component);
        CallHook(component, &Component::Start, "Start");
    }
    pendingStart.clear();
}

// Each component is tested again right before its call, as an earlier hook in the same pass may
// have disabled it. If its bit in hooksWithoutBody is set after the call, the sync drops it from
// the list and later frames skip it.
void Engine::RunHook(HookList& list, void (Component::*hook)(), uint8_t hookBit, const char* name) {
    list.ForEach([&](Component& component) {
        if (!component.started || !component.isActiveAndEnabled()) return;
        CallHook(component, hook, name);
        if (component.hooksWithoutBody & hookBit) SyncHookLists(component);
    });
}

// Brings a component's place in the three hook lists in line with its flags; hookLists remembers
// where it is now, so a repeated call changes nothing. Call it after changing any flag read here.
// Destroyed is not among them: a component stays listed until Free marks it released.
void Engine::SyncHookLists(Component& component) {
    const bool live = component.started && component.enabledFlag && !component.released &&
                      component.owner->activeInHierarchyFlag;
    const auto sync = [&](HookList& list, uint8_t hookBit) {
        const bool wanted = live && !((component.hooksWithoutBody | component.pausedHooks) & hookBit);
        if (wanted == bool(component.hookLists & hookBit)) return;
        if (wanted) {
            list.Insert(&component);
            component.hookLists |= hookBit;
        } else {
            list.Remove(&component);
            component.hookLists &= uint8_t(~hookBit);
        }
    };
    sync(fixedUpdateHooks, Component::FixedUpdateHook);
    sync(updateHooks, Component::UpdateHook);
    sync(lateUpdateHooks, Component::LateUpdateHook);
}

void Engine::CallHook(Component& component, void (Component::*hook)(), const char* name) {
    Guarded(
        name, [&component] { return component.name(); }, [&] { (component.*hook)(); });
}

// The count is taken first, so components added by a hook do not get this call. Only Free shortens
// hookComponents, so the indices hold while hooks merely mark objects destroyed.
template <class Hook>
void Engine::ForEachActiveComponent(const char* name, Hook hook) {
    const size_t count = hookComponents.size();
    for (size_t i = 0; i < count; ++i) {
        Component& component = *hookComponents[i];
        if (component.isActiveAndEnabled())
            Guarded(
                name, [&component] { return component.name(); }, [&] { hook(component); });
    }
}

void Engine::ApplicationPause(bool paused) {
    ForEachActiveComponent("OnApplicationPause",
                           [paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::ApplicationQuit() {
    ForEachActiveComponent("OnApplicationQuit", [](Component& component) { component.OnApplicationQuit(); });
}

// ---- objects and activation

void Engine::Register(Object& object) {
    object.id = objects.Add(&object);
    // Grows with every object made, which gives CreatedBefore a strict order without ties.
    object.creationSequence = ++lastCreationSequence;
}

// The engine owns the game object and the game object owns its components; the pointers in roots,
// children and the hook lists are borrowed. The transform is made together with its object.
GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    gameObjects.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    GameObject& created = *gameObjects.back();
    Register(created);

    auto transform = std::make_unique<Transform>();
    transform->owner = &created;
    // A transform has no hooks of its own.
    transform->awakened = transform->started = true;
    // Marks the three hooks as empty, so SyncHookLists does not list the transform although it
    // counts as started.
    transform->hooksWithoutBody =
        Component::FixedUpdateHook | Component::UpdateHook | Component::LateUpdateHook;
    Register(*transform);
    created.transformComponent = transform.get();
    // The transform must stay at index 0: the loops over an object's other components begin at 1.
    created.componentList.push_back(std::move(transform));

    if (!parent) {
        roots.push_back(created.transformComponent);
        return &created;
    }
    Transform& parentTransform = parent->transform();
    created.transformComponent->parentTransform = &parentTransform;
    parentTransform.children.push_back(created.transformComponent);
    created.activeInHierarchyFlag = parent->activeInHierarchyFlag;
    if (parent->IsDestroyed()) {
        Debug::LogError("'" + created.name() + "' created under the destroyed '" + parent->name() +
                        "'; it goes with it");
        // The parent's subtree has already been collected, so the newcomer has to be marked by
        // itself.
        Destroy(&created, 0);
    }
    return &created;
}

// Ownership passes to the game object. On an active object Awake, and OnEnable if the component is
// enabled, run before this returns; Start waits for RunStarts.
void Engine::AttachComponent(GameObject& gameObject, std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.owner = &gameObject;
    Register(attached);
    gameObject.componentList.push_back(std::move(component));
    hookComponents.push_back(&attached);
    if (gameObject.IsDestroyed()) {
        Debug::LogError("A component added to the destroyed '" + gameObject.name() + "' goes with it");
        // Skips Refresh, so Awake does not run, and ProcessDestroys then calls neither OnDisable
        // nor OnDestroy.
        Destroy(&attached, 0);
        return;
    }
    Refresh(attached);
}

void Engine::SetActive(GameObject& gameObject, bool active) {
    if (gameObject.activeSelfFlag == active) return;
    gameObject.activeSelfFlag = active;
    if (!gameObject.IsDestroyed()) PropagateActivation(gameObject);
}

void Engine::SetEnabled(Component& component, bool enabled) {
    if (component.enabledFlag == enabled) return;
    component.enabledFlag = enabled;
    // The lists are brought up to date before OnEnable or OnDisable runs, so those hooks see them
    // in agreement with the flag.
    SyncHookLists(component);
    Refresh(component);
}

// Pausing takes the component out of that hook's list only; it stays enabled and neither OnEnable
// nor OnDisable is called.
void Engine::SetHookPaused(Component& component, uint8_t hookBit, bool paused) {
    if (bool(component.pausedHooks & hookBit) == paused) return;
    component.pausedHooks =
        paused ? uint8_t(component.pausedHooks | hookBit) : uint8_t(component.pausedHooks & ~hookBit);
    SyncHookLists(component);
}

// Works in two passes: first the flags of the whole subtree, then the hooks in creation order. A
// hook therefore sees no half-switched tree.
void Engine::PropagateActivation(GameObject& gameObject) {
    ScratchLease changed(*this);
    CollectActivation(gameObject, changed.list);
    std::sort(changed.list.begin(), changed.list.end(), CreatedBefore);
    // Hooks may change activation again; Refresh looks at the state as it is when it runs.
    for (Component* component : changed.list) Refresh(*component);
}

void Engine::CollectActivation(GameObject& gameObject, std::vector<Component*>& changed) {
    const Transform* parent = gameObject.transformComponent->parentTransform;
    const bool active = gameObject.activeSelfFlag && (!parent || parent->owner->activeInHierarchyFlag);
    // Nothing below can have changed either, so the walk stops. A child switched off by itself
    // stays inactive when its parent is switched on, and its subtree is skipped.
    if (active == gameObject.activeInHierarchyFlag) return;
    gameObject.activeInHierarchyFlag = active;
    for (size_t i = 1; i < gameObject.componentList.size(); ++i) {
        Component* component = gameObject.componentList[i].get();
        SyncHookLists(*component);
        changed.push_back(component);
    }
    for (Transform* child : gameObject.transformComponent->children)
        CollectActivation(*child->owner, changed);
}

// Compares what the component should be with what its hooks have been told, and calls the ones
// that are due. Since it goes by the present state, a call for a change already undone does
// nothing.
void Engine::Refresh(Component& component) {
    if (component.IsDestroyed()) return;
    const GameObject& gameObject = *component.owner;
    // Awake needs only an active object: a disabled component is awakened too, but gets no
    // OnEnable.
    if (gameObject.activeInHierarchy() && !component.awakened) {
        // Set before the call, so a change of activation made inside Awake does not run it again.
        component.awakened = true;
        CallHook(component, &Component::Awake, "Awake");
        if (component.IsDestroyed()) return;
    }
    // Worked out after Awake, which may have disabled the component or its object.
    const bool wanted = component.enabledFlag && gameObject.activeInHierarchy();
    if (wanted && !component.enableHooked) {
        component.enableHooked = true;
        // If OnEnable disables the component again, the entry stays queued and RunStarts passes
        // over it.
        QueueStart(component);
        CallHook(component, &Component::OnEnable, "OnEnable");
    } else if (!wanted && component.enableHooked) {
        component.enableHooked = false;
        CallHook(component, &Component::OnDisable, "OnDisable");
    }
    // Routines end when the object becomes inactive; disabling only the component leaves them
    // running.
    if (!gameObject.activeInHierarchy()) scheduler.StopAll(&component);
}

void Engine::QueueStart(Component& component) {
    if (component.started || component.startQueued) return;
    component.startQueued = true;
    pendingStart.push_back(&component);
}

// ---- destruction

void Engine::Destroy(Object* object, float delaySeconds) {
    // Destroying null or something already marked does nothing, so hooks do not run twice.
    if (!object || object->destroyed) return;
    if (delaySeconds > 0) {
        // Kept as a Ref because the object may be freed before its time comes. The due time is in
        // scaled ticks and so follows the scaled clock.
        delayedDestroys.push_back(
            {Ref<Object>(object), clockState.scaledTicks() + Clock::SecondsToTicks(delaySeconds)});
        return;
    }
    // Tested before the component branch, which would accept a transform as well.
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("The transform of '" + object->name() +
                        "' cannot be destroyed; destroy its game object");
        return;
    }
    // Earlier calls may have left entries in the list; only those from here on are this call's.
    const size_t first = pendingComponents.size();
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        CollectDestroyed(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        // Only marked here; the hooks and the freeing wait for ProcessDestroys.
        component->destroyed = true;
        pendingComponents.push_back(component);
    }
    // Routines end at once; their locals' destructors may destroy more, which appends past `last`.
    const size_t last = pendingComponents.size();
    // Goes by index, since the destructors may make the vector grow and move. A nested Destroy
    // stops the routines of its own entries.
    for (size_t i = first; i < last; ++i) scheduler.StopAll(pendingComponents[i]);
}

// Marks the object and everything below it. The transform is marked but not listed, as it has no
// hooks and is freed with its object.
void Engine::CollectDestroyed(GameObject& gameObject) {
    gameObject.destroyed = true;
    pendingGameObjects.push_back(&gameObject);
    gameObject.transformComponent->destroyed = true;
    for (size_t i = 1; i < gameObject.componentList.size(); ++i) {
        Component* component = gameObject.componentList[i].get();
        // Already listed by an earlier Destroy; a second entry would call OnDestroy twice.
        if (component->destroyed) continue;
        component->destroyed = true;
        pendingComponents.push_back(component);
    }
    for (Transform* child : gameObject.transformComponent->children)
        if (!child->owner->destroyed) CollectDestroyed(*child->owner);
}

void Engine::ProcessDelayedDestroys() {
    if (delayedDestroys.empty()) return;
    const int64_t now = clockState.scaledTicks();
    for (size_t i = 0; i < delayedDestroys.size(); ++i) {
        if (delayedDestroys[i].dueTicks > now) continue;
        Object* object = delayedDestroys[i].object.get();
        // Emptied before Destroy runs, which marks the entry as done for the sweep below. The loop
        // uses indices because Destroy may lead to new delayed entries.
        delayedDestroys[i].object = nullptr;
        Destroy(object, 0);
    }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& entry) { return !entry.object; });
}

// In each round all OnDisable calls come first, then all OnDestroy calls, then Free. The objects
// of a round therefore still exist while any of its hooks run.
void Engine::ProcessDestroys() {
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        if (pendingComponents.empty() && pendingGameObjects.empty()) return;
        // The swap leaves the pending lists empty to collect what the hooks destroy, which is the
        // next round's work.
        dyingComponents.swap(pendingComponents);
        pendingComponents.clear();
        dyingGameObjects.swap(pendingGameObjects);
        pendingGameObjects.clear();
        std::sort(dyingComponents.begin(), dyingComponents.end(), CreatedBefore);
        for (Component* component : dyingComponents) {
            // OnDisable answers an earlier OnEnable, so a component that had none is passed over.
            if (!component->enableHooked) continue;
            component->enableHooked = false;
            CallHook(*component, &Component::OnDisable, "OnDisable");
        }
        for (Component* component : dyingComponents)
            if (component->awakened) CallHook(*component, &Component::OnDestroy, "OnDestroy");
        Free();
    }
}

// Marks everything released, unlinks it from the tree, the object table and the lists, and frees
// the memory last, because each earlier step still reads the objects.
void Engine::Free() {
    for (Component* component : dyingComponents) component->released = true;
    for (GameObject* gameObject : dyingGameObjects) {
        gameObject->released = true;
        for (auto& component : gameObject->componentList) component->released = true;
    }

    for (GameObject* gameObject : dyingGameObjects) {
        Transform& transform = *gameObject->transformComponent;
        // A parent that is dying too needs no unlinking, as its own list of children is cleared.
        if (transform.parentTransform && !transform.parentTransform->released)
            std::erase(transform.parentTransform->children, &transform);
        // Children created under it during its destroy hooks are destroyed too, from the root.
        for (Transform* child : transform.children) {
            if (child->released) continue;
            child->parentTransform = nullptr;
            roots.push_back(child);
        }
        transform.children.clear();
        objects.Remove(gameObject->id);
        for (auto& component : gameObject->componentList) objects.Remove(component->id);
    }
    // A component that goes with its object has already been removed above, so Remove has to
    // accept an id that is gone.
    for (Component* component : dyingComponents) objects.Remove(component->id);
    // The released flag makes the sync take them out of every hook list; it reads the owner, which
    // must still exist.
    for (Component* component : dyingComponents) SyncHookLists(*component);
    for (GameObject* gameObject : dyingGameObjects)
        for (auto& component : gameObject->componentList) SyncHookLists(*component);

    const auto released = [](const Object* object) { return object->released; };
    std::erase_if(roots, released);
    std::erase_if(hookComponents, released);
    std::erase_if(pendingStart, released);
    // A component added to a dying object by a destroy hook is pending for the next round but is
    // freed in this one.
    std::erase_if(pendingComponents, released);
    std::erase_if(cameras, released);

    // Components destroyed singly are freed from their surviving owner here. This must come before
    // the game objects are erased, or owner would refer to freed memory.
    for (Component* component : dyingComponents) {
        GameObject& owner = *component->owner;
        if (owner.released) continue;
        std::erase_if(owner.componentList,
                      [component](const auto& attached) { return attached.get() == component; });
    }
    std::erase_if(gameObjects, [](const auto& gameObject) { return gameObject->released; });
    dyingComponents.clear();
    dyingGameObjects.clear();
}

void Engine::LoadPendingScene() {
    if (!sceneRegistry.hasPendingLoad()) return;
    auto pending = sceneRegistry.TakePendingLoad();
    const std::string name = std::move(pending.first);
    const SceneRegistry::Builder build = pending.second;
    const size_t count = roots.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* gameObject = roots[i]->owner;
        // Only the flag of a root counts; a kept object below an unmarked root goes with it.
        if (!gameObject->keepOnLoad) Destroy(gameObject, 0);
    }
    // The old scene's hooks have run and its objects are freed before the systems hear of the
    // unload and the builder starts.
    ProcessDestroys();
    ForEachSystem("OnSceneUnloaded", [](IEngineSystem& system) { system.OnSceneUnloaded(); });
    // Set before the builder runs, so an Awake called during the build already finds the new scene
    // active.
    sceneRegistry.SetActiveScene(name);
    const auto sceneName = [&name] { return name; };
    Guarded("the builder of scene", sceneName, build);
    Guarded("sceneLoaded of scene", sceneName, [&] { sceneRegistry.loaded().Invoke(name); });
}

// ---- cameras

void Engine::AddCamera(Camera* camera) {
    // Keeps the list in creation order, whatever the order in which cameras are added.
    auto at = std::upper_bound(cameras.begin(), cameras.end(), camera, CreatedBefore);
    cameras.insert(at, camera);
}

void Engine::RemoveCamera(Camera* camera) {
    std::erase(cameras, camera);
}

}  // namespace Brisvale::Platform
