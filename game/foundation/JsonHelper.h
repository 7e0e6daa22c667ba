#pragma once
// Bare JSON arrays read through the record serialiser, which only reads objects: the text is
// wrapped into an object with one member first. Element types are what TV_JSON_RECORD fields may be
// (numbers, bools, strings, vectors of them, and records).
//
//   std::vector<int> v = JsonHelper::getJsonArray<int>("[1, 2, 3]");
//
// Text that is not a JSON array of that type is a data error: it is logged with the tag
// "[JsonHelper]" and gives an empty list. Elements of the wrong type read as default values.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Record.h"
#include "engine/json/Value.h"

namespace game {

class JsonHelper {
public:
    template <class T>
    struct WrapperArray {
        std::vector<T> array;
    };
    template <class T>
    struct WrappeList {
        std::vector<T> list;
    };
    // A position as saved documents write it.
    struct Vector3 {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
    };

    template <class T>
    static std::vector<T> getJsonArray(std::string_view json) {
        WrapperArray<T> wrapper;
        Read("{ \"array\": " + std::string(json) + "}", "array", "getJsonArray", wrapper);
        return wrapper.array;
    }

    template <class T>
    static std::vector<T> getJsonList(std::string_view json) {
        WrappeList<T> wrapper;
        Read("{ \"list\": " + std::string(json) + "}", "list", "getJsonList", wrapper);
        return wrapper.list;
    }

private:
    template <class Wrapper>
    static void Read(const std::string& text, const char* key, const char* operation, Wrapper& wrapper) {
        const engine::json::ParseResult parsed = engine::json::Parse(text);
        if (!parsed.ok) {
            engine::Log::Error(std::string("[JsonHelper]>>") + operation + ">>" + parsed.error.Describe());
            return;
        }
        const engine::json::Value* member = parsed.value.Find(key);
        if (member == nullptr || !member->IsArray()) {
            engine::Log::Error(std::string("[JsonHelper]>>") + operation + ">>not a JSON array");
            return;
        }
        engine::json::FromJson(parsed.value, wrapper);
    }
};

// The wrappers are templates, which TV_JSON_RECORD does not take: their field lists by hand.
template <class T, class Visitor>
void TvJsonVisitFields(const JsonHelper::WrapperArray<T>*, Visitor&& visit) {
    visit("array", &JsonHelper::WrapperArray<T>::array);
}
template <class T, class Visitor>
void TvJsonVisitFields(const JsonHelper::WrappeList<T>*, Visitor&& visit) {
    visit("list", &JsonHelper::WrappeList<T>::list);
}

TV_JSON_RECORD(JsonHelper::Vector3, X, Y, Z)

}  // namespace game
