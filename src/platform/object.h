// The base of every scene object: identity, name, and destruction deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object_id.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Platform {

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;

    // Unique per process; never reused.
    int GetInstanceID() const { return static_cast<int>(id.generation); }
    ObjectId objectId() const { return id; }

    // Set at once by Destroy; the object takes no more hooks and is freed at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    // Deferred to the end of the frame (a game object takes its children along). With a delay, the
    // object is destroyed at the end of the first frame at least `delaySeconds` of game time later.
    // Destroying null or an object already destroyed does nothing.
    static void Destroy(Object* object, float delaySeconds = 0);
    template <class T>
    static void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
        Destroy(static_cast<Object*>(ref.get()), delaySeconds);
    }

    // Keeps the object's whole hierarchy (from its root) across scene loads; a component stands for its
    // game object.
    static void DontDestroyOnLoad(Object* object);

protected:
    Object() = default;

private:
    friend class Engine;
    friend class HookList;

    ObjectId id;
    // Position in the engine's global creation order; hooks run in this order.
    uint64_t creationSequence = 0;
    bool destroyed = false;
    // Set while the engine frees the object at the end of its frame.
    bool released = false;
};

}  // namespace Brisvale::Platform
