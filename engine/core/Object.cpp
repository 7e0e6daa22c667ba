#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() : mId(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(mId); }

Object* ObjectRegistry::Resolve(ObjectId id) {
    Registry& r = TheRegistry();
    if (id.slot == 0 || id.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

ObjectId ObjectRegistry::Register(Object* object) {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = object;
    ++r.live;
    return {index, r.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    Registry& r = TheRegistry();
    if (id.slot == 0 || id.slot >= r.slots.size()) return;
    Slot& s = r.slots[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    r.freeSlots.push_back(id.slot);
    --r.live;
}

std::size_t ObjectRegistry::LiveCount() { return TheRegistry().live; }

}  // namespace engine
