#pragma once
// The content of one save file before scrambling: record name -> the record's JSON text, in order.
// It is written as a JSON object with exactly two members, the names and the texts at the same
// positions:
//
//   {"_keys":["ads"],"_values":["{\"interstitialCount\":3}"]}
//
// That layout is the file format of every save file ever written: keep it byte for byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LoadGameDictionary {
public:
    // Replaces the text of `name` where it stands, or appends it.
    void Set(std::string_view name, std::string text);
    // The stored text of `name`; nullptr when the name is missing or its value is null.
    const std::string* Find(std::string_view name) const;
    std::size_t Count() const { return mEntries.size(); }

    std::string ToJsonText() const;

    // Reads a map written by ToJsonText. An object without "_keys" and "_values" is an empty map (the
    // text "{}" stands for no file). Fails, leaving `map` empty and saying why in `error`, when the text
    // is not a JSON object, either member is not an array, their lengths differ or a name is not a
    // string. A value that is not a string reads as null.
    static bool FromJsonText(std::string_view text, LoadGameDictionary& map, std::string& error);

private:
    // A repeated name keeps its first place and takes the later text.
    void Put(std::string_view name, std::optional<std::string> text);

    struct Entry {
        std::string name;
        std::optional<std::string> text;
    };
    std::vector<Entry> mEntries;
};

}  // namespace game
