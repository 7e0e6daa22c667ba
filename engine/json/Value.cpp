/*
 * Implements a JSON value as a variant that holds one kind of data at a time. Reads never change
 * it: asking for the wrong kind gives the caller's fallback, a null pointer or a shared empty
 * object. Writes do the opposite, replacing whatever is held with an array or object when the
 * operation needs one. Objects are vectors of members searched from the front, which keeps
 * insertion order and makes each lookup linear.
 */
#include "engine/json/Value.h"

#include <cmath>
#include <limits>

#include "engine/json/NumberText.h"
#include "engine/json/Writer.h"

namespace engine::json {
namespace {

// Shared answers for reads of a missing element or of the wrong type. Immutable, so safe to share
// between threads.
const Value& NullValue() {
    static const Value sNull;
    return sNull;
}

const std::vector<Value>& NoElements() {
    static const std::vector<Value> sEmpty;
    return sEmpty;
}

const std::vector<Member>& NoMembers() {
    static const std::vector<Member> sEmpty;
    return sEmpty;
}

}  // namespace

// Stores 0.1f as 0.1 and not as 0.10000000149011612, which a plain widening would give, so it
// prints briefly and AsFloat can recover the same float.
Value::Value(float value) : mData(FloatToShortestDouble(value)) {}

Value Value::MakeArray() { return FromElements({}); }

Value Value::MakeObject() { return FromMembers({}); }

Value Value::FromElements(std::vector<Value> elements) {
    Value value;
    value.mData = std::move(elements);
    return value;
}

// Keys are taken as they come, without a check for duplicates; the caller must supply unique ones.
// With repeated keys, Find would reach only the first.
Value Value::FromMembers(std::vector<Member> members) {
    Value value;
    value.mData = std::move(members);
    return value;
}

bool Value::AsBool(bool fallback) const {
    const bool* value = std::get_if<bool>(&mData);
    return value ? *value : fallback;
}

// Reals are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. The range test has to come first
// because converting an out-of-range double to an integer is undefined.
std::int64_t Value::AsInt64(std::int64_t fallback) const {
    if (const std::int64_t* value = std::get_if<std::int64_t>(&mData)) return *value;
    if (const double* real = std::get_if<double>(&mData)) {
        // 2^63 is exact as a double; the range test is false for NaN.
        constexpr double kLimit = 9223372036854775808.0;
        if (*real >= -kLimit && *real < kLimit) return static_cast<std::int64_t>(*real);
    }
    return fallback;
}

int Value::AsInt(int fallback) const {
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (const std::int64_t* value = std::get_if<std::int64_t>(&mData)) {
        return *value >= kMin && *value <= kMax ? static_cast<int>(*value) : fallback;
    }
    if (const double* real = std::get_if<double>(&mData)) {
        // Everything strictly inside (min - 1, max + 1) truncates into int's range.
        if (*real > static_cast<double>(kMin) - 1.0 && *real < static_cast<double>(kMax) + 1.0) {
            return static_cast<int>(*real);
        }
    }
    return fallback;
}

double Value::AsDouble(double fallback) const {
    if (const double* real = std::get_if<double>(&mData)) return *real;
    // Integers beyond 2^53 in magnitude may be rounded here.
    if (const std::int64_t* value = std::get_if<std::int64_t>(&mData)) return static_cast<double>(*value);
    return fallback;
}

float Value::AsFloat(float fallback) const {
    // Halfway between FLT_MAX and 2^128: from there on, rounding to float gives infinity.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    if (!IsNumber()) return fallback;
    const double real = AsDouble();
    // NaN fails this comparison and infinity is not below the limit, so both give the fallback.
    return std::fabs(real) < kFloatLimit ? ShortestDoubleToFloat(real) : fallback;
}

std::string Value::AsString(std::string_view fallback) const { return std::string(AsStringView(fallback)); }

// The view points into this value's own string, or into the fallback's characters, so it must not
// be used after either is changed or destroyed. AsString returns a copy instead.
std::string_view Value::AsStringView(std::string_view fallback) const {
    const std::string* value = std::get_if<std::string>(&mData);
    return value ? std::string_view(*value) : fallback;
}

// Even a plain read through this operator adds a null member when the key is missing, and turns a
// non-object into an object. Use Find to look without changing anything.
Value& Value::operator[](std::string_view key) {
    if (Value* existing = Find(key)) return *existing;
    return Set(key, Value());
}

const Value* Value::Find(std::string_view key) const {
    const std::vector<Member>* members = std::get_if<std::vector<Member>>(&mData);
    if (!members) return nullptr;
    for (const Member& member : *members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    // Casting const away is valid because this overload runs only on a non-const Value.
    return const_cast<Value*>(static_cast<const Value&>(*this).Find(key));
}

// An existing key keeps its position and gets the new value. The returned reference can dangle
// once another member is added or removed, since the vector may move its contents.
Value& Value::Set(std::string_view key, Value value) {
    if (!IsObject()) mData = std::vector<Member>();
    if (Value* existing = Find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    std::vector<Member>& members = std::get<std::vector<Member>>(mData);
    members.push_back(Member{std::string(key), std::move(value)});
    return members.back().value;
}

bool Value::Remove(std::string_view key) {
    std::vector<Member>* members = std::get_if<std::vector<Member>>(&mData);
    if (!members) return false;
    for (auto it = members->begin(); it != members->end(); ++it) {
        if (it->key == key) {
            members->erase(it);
            return true;
        }
    }
    return false;
}

// Anything other than an array is discarded first, so pushing onto a null value starts a new
// array.
Value& Value::Push(Value element) {
    if (!IsArray()) mData = std::vector<Value>();
    std::vector<Value>& elements = std::get<std::vector<Value>>(mData);
    elements.push_back(std::move(element));
    return elements.back();
}

const Value& Value::At(std::size_t index) const {
    const std::vector<Value>& elements = Elements();
    return index < elements.size() ? elements[index] : NullValue();
}

// Counts elements or members only; a string has size 0, like the other scalars.
std::size_t Value::Size() const {
    if (IsArray()) return Elements().size();
    if (IsObject()) return Members().size();
    return 0;
}

const std::vector<Value>& Value::Elements() const {
    const std::vector<Value>* elements = std::get_if<std::vector<Value>>(&mData);
    return elements ? *elements : NoElements();
}

const std::vector<Member>& Value::Members() const {
    const std::vector<Member>* members = std::get_if<std::vector<Member>>(&mData);
    return members ? *members : NoMembers();
}

// The qualifier is needed: inside the class, plain Dump would name this member function.
std::string Value::Dump() const { return json::Dump(*this); }

// Variants compare the kind held before the content, so integer 1 and real 1.0 differ. Objects
// compare as vectors, so the same members in another order are unequal.
bool Value::operator==(const Value& other) const { return mData == other.mData; }

}  // namespace engine::json
