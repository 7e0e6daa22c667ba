#pragma once
// Sets (or, with nullopt, removes) an environment variable for one scope and puts the old value back.
#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(mOld); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(mName, value->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

    const char* mName;
    std::optional<std::string> mOld;
};
