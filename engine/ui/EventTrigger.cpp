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
    std::erase_if(mEntries, [id](const Entry& e) { return e.id == id; });
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [type](const Entry& e) { return e.type == type; });
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& event) {
    // A copy: callbacks may add or remove entries.
    std::vector<Entry> entries = mEntries;
    for (const Entry& e : entries) {
        if (e.type == type && e.callback) e.callback(event);
    }
}

}  // namespace engine::ui
