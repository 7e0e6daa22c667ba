#pragma once
// What a data-tree read found at one path: whether a node exists there and its JSON text.
#include <string>
#include <utility>

namespace services::cloud {

class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, bool exists, std::string rawJson)
        : mKey(std::move(key)), mExists(exists), mRawJson(std::move(rawJson)) {}

    // The last key of the path read ("Meta" for "UserData/<id>/Meta").
    const std::string& Key() const { return mKey; }
    bool Exists() const { return mExists; }
    // Compact JSON of the node; empty when it does not exist.
    const std::string& GetRawJsonValue() const { return mRawJson; }

private:
    std::string mKey;
    bool mExists = false;
    std::string mRawJson;
};

}  // namespace services::cloud
