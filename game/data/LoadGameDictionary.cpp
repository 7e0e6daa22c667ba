/*
 * Turns an ordered list of named texts into the JSON of a save file and back. Writing walks the
 * entries once into two parallel arrays, so a shared position is the only link between a name and
 * its text. Reading checks the shape first, then feeds each pair through the same insertion that
 * direct writes use, which keeps names unique. An entry may hold no text, which is written as JSON
 * null.
 */
#include "game/data/LoadGameDictionary.h"

#include <utility>

#include "engine/json/Parse.h"
#include "engine/json/Value.h"

namespace game {

using engine::json::Value;

void LoadGameDictionary::Set(std::string_view name, std::string text) { Put(name, std::move(text)); }

void LoadGameDictionary::Put(std::string_view name, std::optional<std::string> text) {
    for (Entry& entry : mEntries) {
        if (entry.name == name) {
            entry.text = std::move(text);
            return;
        }
    }
    mEntries.push_back({std::string(name), std::move(text)});
}

const std::string* LoadGameDictionary::Find(std::string_view name) const {
    for (const Entry& entry : mEntries) {
        // The pointer aims into the entry itself, so a later change to the dictionary can
        // invalidate it.
        if (entry.name == name) return entry.text ? &*entry.text : nullptr;
    }
    return nullptr;
}

std::string LoadGameDictionary::ToJsonText() const {
    Value keys = Value::MakeArray();
    Value values = Value::MakeArray();
    for (const Entry& entry : mEntries) {
        keys.Push(entry.name);
        values.Push(entry.text ? Value(*entry.text) : Value());
    }
    Value map = Value::MakeObject();
    map.Set("_keys", std::move(keys));
    map.Set("_values", std::move(values));
    return map.Dump();
}

bool LoadGameDictionary::FromJsonText(std::string_view text, LoadGameDictionary& map, std::string& error) {
    map.mEntries.clear();
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed.ok) {
        error = parsed.error.Describe();
        return false;
    }
    if (!parsed.value.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    const Value* keys = parsed.value.Find("_keys");
    const Value* values = parsed.value.Find("_values");
    // Both missing means an empty map; just one missing falls through to the error below.
    if (keys == nullptr && values == nullptr) return true;
    if (keys == nullptr || values == nullptr || !keys->IsArray() || !values->IsArray()) {
        error = "\"_keys\" and \"_values\" are not two arrays";
        return false;
    }
    if (keys->Size() != values->Size()) {
        error = "\"_keys\" and \"_values\" differ in length";
        return false;
    }
    // Built aside, so that a bad name halfway through leaves the caller's map empty rather than
    // half filled.
    LoadGameDictionary read;
    for (std::size_t i = 0; i < keys->Size(); ++i) {
        const Value& name = keys->At(i);
        if (!name.IsString()) {
            error = "a record name is not a string";
            return false;
        }
        const Value& value = values->At(i);
        read.Put(name.AsStringView(), value.IsString() ? std::optional<std::string>(value.AsString()) : std::nullopt);
    }
    map = std::move(read);
    return true;
}

}  // namespace game
