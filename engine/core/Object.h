#pragma once
// The base of everything a Ref<T> can point at: scene objects and components. Each live object owns
// a slot in the process-wide registry; a slot's generation grows when its object dies, so a handle
// taken before can never alias whatever reuses the slot.
#include <cstddef>
#include <cstdint>
#include <vector>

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
// Resolve is inline: every Ref read, tween and task check goes through it.
class ObjectRegistry {
public:
    static Object* Resolve(ObjectId id) {
        if (id.slot == 0 || id.slot >= sSlots.size()) return nullptr;
        const Slot& s = sSlots[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    // Live objects, for tests of leaks across scene loads.
    static std::size_t LiveCount() { return sLive; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Constant-initialised (empty until the first object), so no start-up order or guard to check.
    static inline std::vector<Slot> sSlots;
    static inline std::vector<std::uint32_t> sFreeSlots;
    static inline std::size_t sLive = 0;
};

}  // namespace engine
