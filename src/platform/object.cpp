// The base of every scene object: identity, name, and destruction deferred to the end of the frame.
#include "platform/object.h"

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace Brisvale::Platform {

// Forwards destruction to the current engine and marks hierarchies to be kept across scene loads.
// A destroy request made while there is no current engine is dropped without a message.
void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (Engine* engine = Engine::CurrentOrNull()) engine->Destroy(object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    // dynamic_cast gives null for a null pointer, so a null object falls through both casts to the
    // error below.
    if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->gameObject();
    if (!gameObject) {
        Debug::LogError("DontDestroyOnLoad with a null object; ignored");
        return;
    }
    GameObject* root = gameObject->transform().root()->gameObject();
    if (root != gameObject)
        Debug::LogWarning("DontDestroyOnLoad on '" + gameObject->name() +
                          "', which is not a root object: its root '" + root->name() + "' is kept with it");
    // Only the root carries the flag, whichever object of the hierarchy was passed in.
    root->keepOnLoad = true;
}

}  // namespace Brisvale::Platform
