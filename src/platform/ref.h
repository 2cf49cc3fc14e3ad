// Generational handles to scene objects: anything kept past the current call is a Ref, never a raw pointer.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>

#include "platform/assert.h"
#include "platform/object_id.h"
#include "platform/object_table.h"
#include "platform/platform_types.h"

namespace Brisvale::Platform {

// True while the object exists: through the frame in which it is destroyed, false from the end of that
// frame on. A slot reused by a new object never revives an old handle.
template <class T>
class Ref {
public:
    // Constant-initialised, so a static `Ref` (a single instance's `THIS`) is null before any code runs.
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* object)
        : ptr(object), id(object ? object->objectId() : ObjectId{}) {}  // NOLINT: handles read like pointers

    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : ptr(other.ptr), id(other.id) {}  // NOLINT: upcast like a pointer

    explicit operator bool() const { return ObjectTable::Lookup(id) != nullptr; }
    T* get() const { return ObjectTable::Lookup(id) ? ptr : nullptr; }
    T* operator->() const {
        T* object = get();
        BV_ASSERT(object, "dereferencing a null or destroyed object; test the Ref first");
        return object;
    }
    T& operator*() const { return *operator->(); }

    ObjectId objectId() const { return id; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return id == other.id;
    }

private:
    template <class U>
    friend class Ref;

    T* ptr = nullptr;
    ObjectId id;
};

// Checked downcast: null when the object is gone or is not a D.
template <class D, class B>
Ref<D> RefCast(const Ref<B>& ref) {
    return Ref<D>(dynamic_cast<D*>(ref.get()));
}

}  // namespace Brisvale::Platform

template <class T>
struct std::hash<Brisvale::Platform::Ref<T>> {
    size_t operator()(const Brisvale::Platform::Ref<T>& ref) const noexcept {
        return std::hash<Brisvale::Platform::ObjectId>()(ref.objectId());
    }
};
