// Pools of scene objects by tag, set up from "Scriptable/PoolSettings"; pieces and effects are taken
// from here and put back, never freed during play.
#include "system/object_pooler.h"

#include <algorithm>
#include <utility>

#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"
#include "system/pool_settings.h"

namespace Brisvale::Scripts::System {

using Platform::Debug;
using Platform::GameObject;

namespace {

// Lends scene objects out by tag and takes them back. Builders are registered by name in one list
// for the whole process. Awake matches each configured pool to its builder, so a builder has to be
// registered before then. Fill makes the starting objects once, and requests then pick from those
// lists. A lent object stays in its list, and being active is the only mark that it is in use.
struct NamedTemplate {
    std::string name;
    Platform::Template build;
};

// Function pointers only: the registry outlives every engine a test makes.
std::vector<NamedTemplate>& Registry() {
    // Made at the first call, so a registration during static initialization finds the list ready
    // whatever the order of the source files.
    static std::vector<NamedTemplate> registry;
    return registry;
}

}  // namespace

void ObjectPooler::RegisterTemplate(std::string name, Platform::Template build) {
    auto& registry = Registry();
    auto known =
        std::find_if(registry.begin(), registry.end(), [&](const auto& t) { return t.name == name; });
    // Pools set up by an earlier Awake hold their own copy of the builder pointer and do not see
    // the replacement.
    if (known != registry.end())
        known->build = build;
    else
        registry.push_back({std::move(name), build});
}

Platform::Template ObjectPooler::FindTemplate(std::string_view name) {
    const auto& registry = Registry();
    auto known =
        std::find_if(registry.begin(), registry.end(), [&](const auto& t) { return t.name == name; });
    return known != registry.end() ? known->build : nullptr;
}

void ObjectPooler::Awake() {
    Instance = this;
    for (const PoolSettings::Pool& entry : PoolSettings::Load().pools) {
        Platform::Template build = FindTemplate(entry.templateName);
        if (!build)
            Debug::LogError("ObjectPooler: pool \"" + entry.poolName + "\" names the template \"" +
                            entry.templateName + "\", which does not exist; the pool stays empty");
        // A pool without a builder is listed too; requests for its tag give null.
        pools.push_back({entry.poolName, build, entry.amount, entry.canGrow, {}});
    }
}

void ObjectPooler::Start() {
    Fill();
}

void ObjectPooler::Fill() {
    if (filled) return;
    // Set before the building starts, so a request made from inside a builder does not start a
    // second fill.
    filled = true;
    for (Pool& pool : pools) {
        pool.objects.reserve(static_cast<size_t>(pool.amount));
        for (int i = 0; i < pool.amount; ++i)
            if (!Grow(pool)) break;
    }
}

ObjectPooler::Pool* ObjectPooler::FindPool(std::string_view tag) {
    auto pool = std::find_if(pools.begin(), pools.end(), [&](const Pool& p) { return p.poolName == tag; });
    return pool != pools.end() ? &*pool : nullptr;
}

GameObject* ObjectPooler::Grow(Pool& pool) {
    if (!pool.objectTemplate) return nullptr;
    GameObject* object = pool.objectTemplate();
    if (!object) {
        Debug::LogError("ObjectPooler: the template of pool \"" + pool.poolName + "\" built nothing");
        // Dropping the builder keeps the fault to one log line; later calls stop at the check
        // above.
        pool.objectTemplate = nullptr;
        return nullptr;
    }
    object->tag = pool.poolName;
    object->SetActive(false);
    object->transform().SetParent(&transform(), false);
    pool.objects.emplace_back(object);
    return object;
}

GameObject* ObjectPooler::GetPooledObject(std::string_view tag, Platform::Object*, bool active,
                                          bool canBeActive) {
    Fill();
    Pool* pool = FindPool(tag);
    if (!pool) return nullptr;
    // Objects destroyed with a parent they were lent to leave the pool.
    std::erase_if(pool->objects, [](const auto& object) { return !object; });
    // The dead entries had to go first, as the search below dereferences each one.
    GameObject* chosen = nullptr;
    for (const auto& object : pool->objects) {
        if (!object->activeSelf()) {
            chosen = object.get();
            break;
        }
    }
    // Reuse comes before growth: with three objects, all active, canBeActive gives the first again
    // rather than a fourth.
    if (!chosen && canBeActive && !pool->objects.empty()) chosen = pool->objects.front().get();
    if (!chosen && pool->canGrow) chosen = Grow(*pool);
    // An object handed out inactive still counts as free, so the next request may return it again
    // unless the caller activates it.
    if (chosen && active) chosen->SetActive(true);
    return chosen;
}

void ObjectPooler::PutBack(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    obj->SetActive(false);
    // Left under a borrowed parent, the object would be destroyed along with it.
    obj->transform().SetParent(&transform());
}

void ObjectPooler::HideObjects(std::string_view tag) {
    Pool* pool = FindPool(tag);
    if (!pool) return;
    for (const auto& object : pool->objects)
        if (object) PutBack(object.get());
}

void ObjectPooler::DestroyObjects(std::string_view tag) {
    Pool* pool = FindPool(tag);
    if (!pool) return;
    for (const auto& object : pool->objects) Platform::Object::Destroy(object);
    // After the fill, `filled` stays true, so the starting amount is not made again; new objects
    // come one per request.
    pool->objects.clear();
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("ObjectPooler", [] { ObjectPooler::Instance = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::System
