#pragma once
// The base of everything a Ref<T> can point at: scene objects and components. Each live object owns
// a slot in the process-wide registry; a slot's generation grows when its object dies, so a handle
// taken before can never alias whatever reuses the slot.
#include <cstddef>
#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t slot = 0;  // 0 is never used: the empty handle
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return mId; }

private:
    ObjectId mId;
};

// Main thread only: handles are resolved and objects created and destroyed in the frame loop.
class ObjectRegistry {
public:
    static Object* Resolve(ObjectId id);
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    // Live objects, for tests of leaks across scene loads.
    static std::size_t LiveCount();
};

}  // namespace engine
