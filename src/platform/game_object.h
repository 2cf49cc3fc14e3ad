// A scene object: name, tag, layer, activation, its transform and the components attached to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/platform_types.h"
#include "platform/type_match_table.h"

namespace Brisvale::Platform {

namespace Detail {
// Which component classes are a T.
template <class T>
constinit TypeMatchTable componentsThatAre{};
}  // namespace Detail

// dynamic_cast<T*>(component), with the answer for the component's class remembered: the lookups of a
// frame compare the address of a type_info instead of walking class hierarchies and comparing names.
template <class T>
T* ComponentCast(Component* component) {
    const std::type_info& type = typeid(*component);
    TypeMatchTable& table = Detail::componentsThatAre<std::remove_cv_t<T>>;
    switch (table.Find(type)) {
        case TypeMatchTable::Answer::Differs:
            return nullptr;
        case TypeMatchTable::Answer::Matches:
            // A component class holds one Component, so it holds one T when it is a T.
            if constexpr (std::is_base_of_v<Component, T>)
                return static_cast<T*>(component);
            else
                return dynamic_cast<T*>(component);
        case TypeMatchTable::Answer::Unknown:
            break;
    }
    T* match = dynamic_cast<T*>(component);
    table.Remember(type, match != nullptr);
    return match;
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

class GameObject final : public Object {
public:
    // Owned by the current engine; the pointer is live for immediate use, keep a Ref beyond the call.
    // A new object is active; under a parent it starts at the parent's origin.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const override { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }

    std::string tag = "Untagged";
    // A named layer's index from Layers::Get.
    int layer = 0;
    bool CompareTag(std::string_view other) const { return tag == other; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelfFlag; }
    // False from the moment the object is destroyed.
    bool activeInHierarchy() const { return activeInHierarchyFlag && !IsDestroyed(); }

    Transform& transform() const { return *transformComponent; }

    // Awake and OnEnable run inside the call when the object is active in the hierarchy; Start in the
    // next Update phase.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Lookups match base classes, first in attach order. Components destroyed this frame are still found
    // until the frame ends, like the objects themselves.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth first in sibling order; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same components as GetComponentsInChildren, each given to `visit` as the walk reaches it, with
    // no list made; `visit` must not change the hierarchy.
    template <class T, class Visit>
    void ForEachComponentInChildren(bool includeInactive, Visit&& visit) const;
    template <class T>
    T* GetComponentInParent() const;

    // Scene queries over objects active in the hierarchy and not destroyed, in creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    bool dontDestroyOnLoad() const { return keepOnLoad; }

private:
    friend class Engine;
    friend class Object;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);

    using Visitor = bool (*)(Component* component, void* context);
    // Calls `visit` on every component of the hierarchy below (and with) this object until it returns
    // true; returns whether one did.
    bool VisitHierarchy(bool includeInactive, Visitor visit, void* context) const;
    bool VisitParents(Visitor visit, void* context) const;
    // Every live, non-transform component of the current engine in creation order.
    static const std::vector<Component*>& SceneComponents();

    std::string objectName;
    // Attach order; element 0 is the transform.
    std::vector<std::unique_ptr<Component>> componentList;
    Transform* transformComponent = nullptr;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool keepOnLoad = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    static_assert(!std::is_same_v<T, Transform>, "a game object has exactly one transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    Attach(std::move(component));
    return added;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : componentList)
        if (auto* match = ComponentCast<T>(component.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : componentList)
        if (auto* match = ComponentCast<T>(component.get())) found.push_back(match);
    return found;
}

namespace Detail {
// A visitor that keeps the first component of type T and stops the walk there.
template <class T>
bool StoreFirstMatch(Component* component, void* context) {
    auto* match = ComponentCast<T>(component);
    if (match) *static_cast<T**>(context) = match;
    return match != nullptr;
}
}  // namespace Detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, &Detail::StoreFirstMatch<T>, &found);
    return found;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(bool includeInactive, Visit&& visit) const {
    using Target = std::remove_reference_t<Visit>;
    VisitHierarchy(
        includeInactive,
        [](Component* component, void* context) {
            if (auto* match = ComponentCast<T>(component)) (*static_cast<Target*>(context))(match);
            return false;
        },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachComponentInChildren<T>(includeInactive, [&found](T* match) { found.push_back(match); });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    T* found = nullptr;
    VisitParents(&Detail::StoreFirstMatch<T>, &found);
    return found;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Component* component : SceneComponents()) {
        if (component->IsDestroyed() || (!includeInactive && !component->gameObject()->activeInHierarchy()))
            continue;
        if (auto* match = ComponentCast<T>(component)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Component* component : SceneComponents()) {
        if (component->IsDestroyed() || (!includeInactive && !component->gameObject()->activeInHierarchy()))
            continue;
        if (auto* match = ComponentCast<T>(component)) found.push_back(match);
    }
    return found;
}

inline bool Component::isActiveAndEnabled() const {
    return enabledFlag && !IsDestroyed() && owner->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Brisvale::Platform

#include "platform/transform.h"
