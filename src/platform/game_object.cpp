// A scene object: name, tag, layer, activation, its transform and the components attached to it.
#include "platform/game_object.h"

#include "platform/engine.h"
#include "platform/transform.h"

namespace Brisvale::Platform {

// Passes creation, activation and attachment on to the current engine, which owns the objects, and
// answers lookups by walking lists. Hierarchy walks go through a plain function pointer and a
// context, so the typed templates in the header share one traversal. The changing calls need a
// current engine, while the scene queries return nothing without one.
GameObject::GameObject(std::string name) : objectName(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    Engine::Current().SetActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Engine::Current().AttachComponent(*this, std::move(component));
}

bool GameObject::VisitHierarchy(bool includeInactive, Visitor visit, void* context) const {
    // An inactive or destroyed object cuts off its whole subtree here, not just its own
    // components.
    if (!includeInactive && !activeInHierarchy()) return false;
    for (const auto& component : componentList)
        if (visit(component.get(), context)) return true;
    // A true from any depth returns through each level of the recursion, so nothing is visited
    // after the first match.
    for (const Transform* child : transformComponent->children)
        if (child->gameObject()->VisitHierarchy(includeInactive, visit, context)) return true;
    return false;
}

bool GameObject::VisitParents(Visitor visit, void* context) const {
    // Starts at this object's own transform and never checks activation, so inactive ancestors are
    // visited too.
    for (const Transform* at = transformComponent; at; at = at->parent())
        for (const auto& component : at->gameObject()->componentList)
            if (visit(component.get(), context)) return true;
    return false;
}

const std::vector<Component*>& GameObject::SceneComponents() {
    // Gives the returned reference something lasting to refer to when no engine exists.
    static const std::vector<Component*> none;
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->hookComponents : none;
}

GameObject* GameObject::Find(std::string_view name) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    // Linear in the number of objects; when several active ones share the name, the one created
    // first wins.
    for (const auto& gameObject : engine->gameObjects)
        if (gameObject->activeInHierarchy() && gameObject->objectName == name) return gameObject.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (const auto& gameObject : engine->gameObjects)
        if (gameObject->activeInHierarchy() && gameObject->tag == tag) return gameObject.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return found;
    for (const auto& gameObject : engine->gameObjects)
        if (gameObject->activeInHierarchy() && gameObject->tag == tag) found.push_back(gameObject.get());
    return found;
}

}  // namespace Brisvale::Platform
