#pragma once
// One document of a query's answer: its id, its path and its fields. A leaderboard entry reads
// "Name" (string), "Value" (64-bit integer) and "CountryCode" (string).
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/Value.h"

namespace services::cloud {

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(std::string id, std::string path, engine::json::Value fields)
        : mId(std::move(id)), mPath(std::move(path)), mFields(std::move(fields)) {}

    // The document's id: for a leaderboard entry, the player id.
    const std::string& Id() const { return mId; }
    const std::string& Path() const { return mPath; }
    bool ContainsField(std::string_view name) const { return mFields.Find(name) != nullptr; }
    // The field's value; a null value when the document has no such field.
    const engine::json::Value& GetValue(std::string_view name) const;
    // Every field, as an object.
    const engine::json::Value& Fields() const { return mFields; }

private:
    std::string mId;
    std::string mPath;
    engine::json::Value mFields;
};

}  // namespace services::cloud
