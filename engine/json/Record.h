#pragma once
// JSON for plain records: their public fields by name, in the order the macro lists them.
//
//   namespace game {
//   struct Profile {
//       std::string name;
//       int level = 1;
//       std::vector<float> times;
//   };
//   TV_JSON_RECORD(Profile, name, level, times)
//   }
//
// The macro goes after the struct, in the struct's own namespace (the functions it declares are
// found by argument-dependent lookup). It takes 1 to 32 fields. Then:
//   engine::json::ToJson(profile)                 -> {"name":"...","level":1,"times":[0.5]}
//   engine::json::FromJson(value, profile)        -> false if value is not an object
//   engine::json::ToJsonText(profile)             -> the same, as compact text
//   engine::json::FromJsonText(text, profile)     -> false if the text is not a JSON object
//
// Field types: bool, the integer types up to 64 bits (unsigned 64-bit excluded), float, double,
// std::string, std::vector of any of these, and other records.
//
// Reading is forgiving, because saved documents outlive the code that wrote them: a member that is
// missing or of the wrong type leaves the field as it was, so callers start from a default record.
// An integer field takes a real truncated toward zero; a number outside the field's range leaves
// it as it was. A vector is replaced by the array's elements; an element of the wrong type reads as
// a default-constructed one, keeping the positions of the others. Members the record does not name
// are ignored.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Parse.h"
#include "engine/json/Value.h"

// Declares TvJsonVisitFields(const Type*, visit), which calls visit("field", &Type::field) for each
// field in order. The pointer parameter only selects the overload.
#define TV_JSON_RECORD(Type, ...)                                                \
    template <class TvJsonVisitor>                                               \
    inline void TvJsonVisitFields(const Type*, TvJsonVisitor&& tvJsonVisit) {    \
        using TvJsonRecord = Type;                                               \
        TV_JSON_DETAIL_FOR_EACH(TV_JSON_DETAIL_VISIT_FIELD, __VA_ARGS__)         \
    }

#define TV_JSON_DETAIL_VISIT_FIELD(field) tvJsonVisit(#field, &TvJsonRecord::field);

// TV_JSON_DETAIL_FOR_EACH(m, a, b, c) expands to m(a) m(b) m(c): count the arguments, then pick
// the expansion for that count.
#define TV_JSON_DETAIL_CAT(a, b) TV_JSON_DETAIL_CAT_(a, b)
#define TV_JSON_DETAIL_CAT_(a, b) a##b
#define TV_JSON_DETAIL_FOR_EACH(m, ...) \
    TV_JSON_DETAIL_CAT(TV_JSON_DETAIL_FE_, TV_JSON_DETAIL_COUNT(__VA_ARGS__))(m, __VA_ARGS__)
#define TV_JSON_DETAIL_COUNT(...)                                                                 \
    TV_JSON_DETAIL_COUNT_(__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, \
                          17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define TV_JSON_DETAIL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                              _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, \
                              _31, _32, count, ...)                                                  \
    count
#define TV_JSON_DETAIL_FE_1(m, a) m(a)
#define TV_JSON_DETAIL_FE_2(m, a, ...) m(a) TV_JSON_DETAIL_FE_1(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_3(m, a, ...) m(a) TV_JSON_DETAIL_FE_2(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_4(m, a, ...) m(a) TV_JSON_DETAIL_FE_3(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_5(m, a, ...) m(a) TV_JSON_DETAIL_FE_4(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_6(m, a, ...) m(a) TV_JSON_DETAIL_FE_5(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_7(m, a, ...) m(a) TV_JSON_DETAIL_FE_6(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_8(m, a, ...) m(a) TV_JSON_DETAIL_FE_7(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_9(m, a, ...) m(a) TV_JSON_DETAIL_FE_8(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_10(m, a, ...) m(a) TV_JSON_DETAIL_FE_9(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_11(m, a, ...) m(a) TV_JSON_DETAIL_FE_10(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_12(m, a, ...) m(a) TV_JSON_DETAIL_FE_11(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_13(m, a, ...) m(a) TV_JSON_DETAIL_FE_12(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_14(m, a, ...) m(a) TV_JSON_DETAIL_FE_13(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_15(m, a, ...) m(a) TV_JSON_DETAIL_FE_14(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_16(m, a, ...) m(a) TV_JSON_DETAIL_FE_15(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_17(m, a, ...) m(a) TV_JSON_DETAIL_FE_16(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_18(m, a, ...) m(a) TV_JSON_DETAIL_FE_17(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_19(m, a, ...) m(a) TV_JSON_DETAIL_FE_18(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_20(m, a, ...) m(a) TV_JSON_DETAIL_FE_19(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_21(m, a, ...) m(a) TV_JSON_DETAIL_FE_20(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_22(m, a, ...) m(a) TV_JSON_DETAIL_FE_21(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_23(m, a, ...) m(a) TV_JSON_DETAIL_FE_22(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_24(m, a, ...) m(a) TV_JSON_DETAIL_FE_23(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_25(m, a, ...) m(a) TV_JSON_DETAIL_FE_24(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_26(m, a, ...) m(a) TV_JSON_DETAIL_FE_25(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_27(m, a, ...) m(a) TV_JSON_DETAIL_FE_26(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_28(m, a, ...) m(a) TV_JSON_DETAIL_FE_27(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_29(m, a, ...) m(a) TV_JSON_DETAIL_FE_28(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_30(m, a, ...) m(a) TV_JSON_DETAIL_FE_29(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_31(m, a, ...) m(a) TV_JSON_DETAIL_FE_30(m, __VA_ARGS__)
#define TV_JSON_DETAIL_FE_32(m, a, ...) m(a) TV_JSON_DETAIL_FE_31(m, __VA_ARGS__)

namespace engine::json {

namespace detail {

struct IgnoreField {
    template <class FieldPointer>
    void operator()(const char*, FieldPointer) const {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class Allocator>
struct IsVector<std::vector<T, Allocator>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupportedField = false;

}  // namespace detail

// A type that TV_JSON_RECORD has described.
template <class T>
concept Record = requires(const T* record) { TvJsonVisitFields(record, detail::IgnoreField{}); };

template <Record T>
Value ToJson(const T& record);
template <Record T>
bool FromJson(const Value& value, T& record);

namespace detail {

template <class T>
Value EncodeField(const T& field) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        return Value(field);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>,
                      "JSON integers are int64: store unsigned 64-bit fields as std::int64_t");
        return Value(static_cast<std::int64_t>(field));
    } else if constexpr (IsVector<T>::value) {
        Value array = Value::MakeArray();
        for (const auto& element : field) array.Push(EncodeField<typename T::value_type>(element));
        return array;
    } else if constexpr (Record<T>) {
        return ToJson(field);
    } else {
        static_assert(kUnsupportedField<T>, "field type not supported by TV_JSON_RECORD; see Record.h");
        return Value();
    }
}

// Leaves `field` as it was when `value` does not fit it.
template <class T>
void DecodeField(const Value& value, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.IsBool()) field = value.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>,
                      "JSON integers are int64: store unsigned 64-bit fields as std::int64_t");
        if (!value.IsNumber()) return;
        if (value.IsReal()) {
            // [-2^63, 2^63) is exactly the reals that truncate into int64; NaN fails both tests.
            constexpr double kLimit = 9223372036854775808.0;
            const double real = value.AsDouble();
            if (!(real >= -kLimit && real < kLimit)) return;
        }
        const std::int64_t integer = value.AsInt64();
        if constexpr (std::is_signed_v<T>) {
            if (integer < std::numeric_limits<T>::min() || integer > std::numeric_limits<T>::max()) return;
        } else {
            constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            if (integer < 0 || static_cast<std::uint64_t>(integer) > kMax) return;
        }
        field = static_cast<T>(integer);
    } else if constexpr (std::is_same_v<T, float>) {
        field = value.AsFloat(field);
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.IsNumber()) field = value.AsDouble();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.IsString()) field = value.AsString();
    } else if constexpr (IsVector<T>::value) {
        if (!value.IsArray()) return;
        T elements;
        elements.reserve(value.Size());
        for (const Value& item : value.Elements()) {
            typename T::value_type element{};
            DecodeField(item, element);
            elements.push_back(std::move(element));
        }
        field = std::move(elements);
    } else if constexpr (Record<T>) {
        FromJson(value, field);
    } else {
        static_assert(kUnsupportedField<T>, "field type not supported by TV_JSON_RECORD; see Record.h");
    }
}

}  // namespace detail

template <Record T>
Value ToJson(const T& record) {
    // C++ keeps field names unique, so members are appended without a lookup.
    std::vector<Member> members;
    TvJsonVisitFields(static_cast<const T*>(nullptr), [&](const char* name, auto field) {
        members.push_back(Member{name, detail::EncodeField(record.*field)});
    });
    return Value::FromMembers(std::move(members));
}

template <Record T>
bool FromJson(const Value& value, T& record) {
    if (!value.IsObject()) return false;
    TvJsonVisitFields(static_cast<const T*>(nullptr), [&](const char* name, auto field) {
        if (const Value* member = value.Find(name)) detail::DecodeField(*member, record.*field);
    });
    return true;
}

template <Record T>
std::string ToJsonText(const T& record) {
    return ToJson(record).Dump();
}

// On failure the record is untouched and, if `error` is given, it receives why
// ("line 1, column 9: expected a value", or "not a JSON object").
template <Record T>
bool FromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    const ParseResult result = Parse(text);
    if (!result.ok) {
        if (error) *error = result.error.Describe();
        return false;
    }
    if (!FromJson(result.value, record)) {
        if (error) *error = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace engine::json
