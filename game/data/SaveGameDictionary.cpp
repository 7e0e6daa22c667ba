/*
 * Keeps an ordered list of names, each with a raw pointer and a weak token of the object behind
 * it. Lookups, walks and counts test the token first, so a destroyed object is passed over. Its
 * entry keeps its place until the name is set again or the list is cleared.
 */
#include "game/data/SaveGameDictionary.h"

#include "game/data/ISaveData.h"

namespace game {

void SaveGameDictionary::Set(std::string_view name, ISaveData& data) {
    for (Entry& entry : mEntries) {
        if (entry.name == name) {
            entry.data = &data;
            // Pointer and token must change together, or the test would watch the former object.
            entry.lifetime = data.LifetimeToken();
            return;
        }
    }
    mEntries.push_back({std::string(name), &data, data.LifetimeToken()});
}

ISaveData* SaveGameDictionary::Find(std::string_view name) const {
    for (const Entry& entry : mEntries) {
        if (entry.name == name) return entry.lifetime.expired() ? nullptr : entry.data;
    }
    return nullptr;
}

void SaveGameDictionary::ForEach(const std::function<void(const std::string& name, ISaveData& data)>& visit) const {
    // A snapshot: a visitor may register records while the set is being walked.
    const std::vector<Entry> entries = mEntries;
    for (const Entry& entry : entries) {
        // Tested right before each visit, since an earlier visitor may have destroyed this object.
        if (!entry.lifetime.expired()) visit(entry.name, *entry.data);
    }
}

std::size_t SaveGameDictionary::Count() const {
    std::size_t count = 0;
    for (const Entry& entry : mEntries) count += entry.lifetime.expired() ? 0 : 1;
    return count;
}

void SaveGameDictionary::Clear() { mEntries.clear(); }

}  // namespace game
