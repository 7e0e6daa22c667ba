#pragma once
// A generation-checked handle to a scene object or component. It reads as empty once the object is
// destroyed, and never resolves to a different object that later reuses the same slot. Hold other
// objects through Ref; keep raw pointers only within one call.
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : mId(object ? object->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null when it is gone (or the handle was never set).
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(mId)); }
    T* operator->() const {
        T* object = Get();
        TV_ASSERT(object != nullptr, "Ref used after its object was destroyed: check the Ref (if (ref)) first");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return mId; }
    void Reset() { mId = {}; }

    bool operator==(const Ref& other) const { return mId == other.mId; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    ObjectId mId;
};

}  // namespace engine
