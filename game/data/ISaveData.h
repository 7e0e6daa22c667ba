#pragma once
// An object whose record is kept in the save files. It registers itself with SaveGameManager under a
// name (RegisterSaveData), hands out its record when the set is saved (GetData) and receives the stored
// text when the set is loaded (SetData).
//
// The manager holds registrants without owning them. Each ISaveData carries a lifetime token the
// registry watches, so a registrant destroyed while still registered (its scene unloaded) simply drops
// out of the registry: nothing dangles, and it is treated as never registered from then on.
#include <memory>
#include <string>

#include "engine/json/Value.h"

namespace game {

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // The record's fields as a JSON object, usually engine::json::ToJson of a TV_JSON_RECORD struct.
    virtual engine::json::Value GetData() const = 0;
    // The record's stored JSON text, or an empty string when none is stored: the owner then builds fresh
    // defaults. Called exactly once per load of the owner's set.
    virtual void SetData(const std::string& data) = 0;
    virtual void RegisterSaveData() = 0;
    // True when the record differs from what was last written. The manager clears it when it takes the
    // record for writing.
    virtual bool DataChanged() const = 0;
    virtual void SetDataChanged(bool changed) = 0;

    // Watched by the registry; expires when this object is destroyed.
    std::weak_ptr<const void> LifetimeToken() const { return mLifetime; }

protected:
    ISaveData() = default;
    // A copy is another object with a lifetime of its own.
    ISaveData(const ISaveData&) : ISaveData() {}
    ISaveData& operator=(const ISaveData&) { return *this; }

private:
    std::shared_ptr<const void> mLifetime = std::make_shared<char>();
};

}  // namespace game
