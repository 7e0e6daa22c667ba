#pragma once
// One set of savable records: record name -> registrant, iterated in the order of first registration
// (the order their records take in the file). Registering a name again replaces the registrant where it
// stands. Registrants are not owned; one that has been destroyed no longer appears (see ISaveData).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ISaveData;

class SaveGameDictionary {
public:
    void Set(std::string_view name, ISaveData& data);
    // The live registrant under `name`, or nullptr.
    ISaveData* Find(std::string_view name) const;
    // Live registrants in registration order.
    void ForEach(const std::function<void(const std::string& name, ISaveData& data)>& visit) const;
    // Live registrants.
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::string name;
        ISaveData* data;
        std::weak_ptr<const void> lifetime;
    };
    std::vector<Entry> mEntries;
};

}  // namespace game
