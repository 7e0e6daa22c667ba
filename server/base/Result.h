#pragma once
// A value or the Status that explains its absence.
#include <optional>
#include <utility>

#include "server/base/Status.h"

namespace server {

template <class T>
class Result {
public:
    Result(T value) : mValue(std::move(value)) {}
    Result(Status status) : mStatus(std::move(status)) {}
    Result(StatusCode code, std::string message) : mStatus(code, std::move(message)) {}

    bool IsOk() const { return mValue.has_value(); }
    explicit operator bool() const { return IsOk(); }
    // Ok when a value is held.
    const Status& GetStatus() const { return mStatus; }
    // Only when IsOk().
    const T& Value() const& { return *mValue; }
    T& Value() & { return *mValue; }
    T&& Value() && { return std::move(*mValue); }

private:
    std::optional<T> mValue;
    Status mStatus;
};

}  // namespace server
