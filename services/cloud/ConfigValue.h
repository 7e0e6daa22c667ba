#pragma once
// One remote-configuration value as text, with typed reads. The backend sends every value as text;
// in-app defaults are turned into the same text (119.0f → "119", true → "true").
//
// Reads of text that does not fit the type answer the type's zero (0, 0.0, false) and log a warning;
// an empty value (a key nobody set) answers zero silently.
#include <cstdint>
#include <string>
#include <utility>

namespace services::cloud {

// Where a value came from: nothing (StaticValue, empty text), the in-app defaults, or the backend
// (activated).
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string key, std::string text, ValueSource source)
        : mKey(std::move(key)), mText(std::move(text)), mSource(source) {}

    ValueSource Source() const { return mSource; }
    const std::string& StringValue() const { return mText; }
    // A whole number ("119", "-3", "119.0"); anything else is 0.
    std::int64_t LongValue() const;
    // Any JSON number ("29", "0.5", "1e3").
    double DoubleValue() const;
    // "true", "1", "yes", "y", "on" (any case) are true; "false", "0", "no", "n", "off" and "" false.
    bool BooleanValue() const;

private:
    std::string mKey;  // for the warning
    std::string mText;
    ValueSource mSource = ValueSource::StaticValue;
};

}  // namespace services::cloud
