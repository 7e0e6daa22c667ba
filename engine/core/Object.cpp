/*
 * Gives each object a slot and generation on construction and retires that pair on destruction, so
 * old handles stop resolving.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

Object::Object() : mId(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(mId); }

ObjectId ObjectRegistry::Register(Object* object) {
    if (sSlots.empty()) sSlots.emplace_back();  // slot 0 stays empty: the null handle
    std::uint32_t index;
    if (!sFreeSlots.empty()) {
        index = sFreeSlots.back();
        sFreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sSlots.size());
        sSlots.emplace_back();
    }
    sSlots[index].object = object;
    ++sLive;
    return {index, sSlots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.slot == 0 || id.slot >= sSlots.size()) return;
    Slot& s = sSlots[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Slot 1 at generation 1 moves to 2 here; its next object gets {1, 2}, and the old {1, 1}
    // resolves to null.
    ++s.generation;
    sFreeSlots.push_back(id.slot);
    --sLive;
}

}  // namespace engine
