#pragma once
// One JSON value: null, bool, number, string, array or object. Objects keep their members in
// insertion order, because the saved documents are written with members in a fixed order and must
// read back the same. Numbers remember whether they were integers (int64, exact over the whole range)
// or reals (double).
//
// Object lookup is a linear search: the documents this engine handles have tens of members, where
// a scan beats a hash map. Keys are compared byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::json {

enum class Type { Null, Bool, Int, Real, String, Array, Object };

struct Member;

class Value {
public:
    // Constructors are defined after Member: clang needs Member complete wherever mData is built.
    Value() = default;
    Value(std::nullptr_t);
    Value(bool value);
    Value(int value);
    Value(std::int64_t value);
    Value(double value);
    // Stored as the double whose shortest text is the float's shortest text, so 0.1f writes "0.1"
    // and reads back as exactly 0.1f.
    Value(float value);
    Value(const char* value);
    Value(std::string_view value);
    Value(std::string value);
    // Any other pointer would silently become a bool.
    template <class T>
    Value(const T*) = delete;

    static Value MakeArray();
    static Value MakeObject();
    static Value FromElements(std::vector<Value> elements);
    // The caller keeps keys unique; with duplicates, lookups see the first.
    static Value FromMembers(std::vector<Member> members);

    Type GetType() const { return static_cast<Type>(mData.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return IsInt() || IsReal(); }
    bool IsInt() const { return GetType() == Type::Int; }
    bool IsReal() const { return GetType() == Type::Real; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    // Typed reads answer `fallback` when the value has another type. A real read as an integer is
    // truncated toward zero; a real outside the target's range (or NaN) answers `fallback`, as does
    // an integer outside int's range for AsInt.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    int AsInt(int fallback = 0) const;
    double AsDouble(double fallback = 0.0) const;
    // The float that wrote this number (see Value(float)), else the nearest; `fallback` beyond
    // the float range.
    float AsFloat(float fallback = 0.0f) const;
    std::string AsString(std::string_view fallback = {}) const;
    // A view into this value's own text; valid while the value lives unchanged.
    std::string_view AsStringView(std::string_view fallback = {}) const;

    // Objects. operator[] makes this value an empty object first if it is not one (null included),
    // then returns the member, appending a null one if it is missing.
    Value& operator[](std::string_view key);
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the member's value where it stands, or appends it; makes this an object first like
    // operator[]. Returns the stored value.
    Value& Set(std::string_view key, Value value);
    // Returns whether a member was removed; the others keep their order.
    bool Remove(std::string_view key);

    // Arrays. Push makes this value an empty array first if it is not one.
    Value& Push(Value element);
    // The element at `index`, or a null value when out of range or not an array.
    const Value& At(std::size_t index) const;

    // Elements of an array or members of an object; 0 for the other types.
    std::size_t Size() const;
    bool Empty() const { return Size() == 0; }
    // In order. Empty for values of the other type.
    const std::vector<Value>& Elements() const;
    const std::vector<Member>& Members() const;

    // Compact text; see Writer.h.
    std::string Dump() const;

    // Deep and order-sensitive; an integer never equals a real.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    // The alternatives' order matches Type.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<Value>,
                 std::vector<Member>>
        mData;
};

struct Member {
    std::string key;
    Value value;

    bool operator==(const Member& other) const { return key == other.key && value == other.value; }
};

inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool value) : mData(value) {}
inline Value::Value(int value) : mData(static_cast<std::int64_t>(value)) {}
inline Value::Value(std::int64_t value) : mData(value) {}
inline Value::Value(double value) : mData(value) {}
inline Value::Value(const char* value) : mData(std::string(value)) {}
inline Value::Value(std::string_view value) : mData(std::string(value)) {}
inline Value::Value(std::string value) : mData(std::move(value)) {}

}  // namespace engine::json
