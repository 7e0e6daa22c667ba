/*
 * Stores callbacks by event type and runs the matching ones when a pointer event arrives.
 * Callbacks may add or remove entries while running; a depth counter tells when erasing can
 * happen.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <utility>

namespace engine::ui {

int EventTrigger::AddListener(EventTriggerType type, Callback callback) {
    int id = mNextId++;
    mEntries.push_back({id, type, std::move(callback)});
    return id;
}

void EventTrigger::RemoveListener(int id) {
    // Erasing here would shift the entries under the index of the running Raise.
    if (mRaising > 0) {
        for (Entry& e : mEntries) {
            if (e.id == id) e.removed = true;
        }
        return;
    }
    std::erase_if(mEntries, [id](const Entry& e) { return e.id == id; });
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [type](const Entry& e) { return e.type == type && !e.removed; });
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& event) {
    // Entries added during the walk run too if they match; removed ones are skipped.
    ++mRaising;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (e.type == type && !e.removed && e.callback) e.callback(event);
    }
    // A nested Raise brings the count from 2 to 1 and leaves the marked entries for the outer one.
    if (--mRaising == 0) std::erase_if(mEntries, [](const Entry& e) { return e.removed; });
}

}  // namespace engine::ui
