#pragma once
// Return types of this library: a value or an AuthError (Result<T>), or success or an AuthError
// (Status). Nothing in server/auth throws; reading the value of a failed Result is a programmer error.
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"
#include "server/auth/AuthError.h"

namespace server::auth {

template <class T>
class Result {
public:
    Result(T value) : mData(std::in_place_index<0>, std::move(value)) {}
    Result(AuthError error) : mData(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return mData.index() == 0; }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& {
        TV_ASSERT(Ok(), "check Ok() before reading a Result's value");
        return std::get<0>(mData);
    }
    T& Value() & {
        TV_ASSERT(Ok(), "check Ok() before reading a Result's value");
        return std::get<0>(mData);
    }
    T&& Value() && {
        TV_ASSERT(Ok(), "check Ok() before reading a Result's value");
        return std::get<0>(std::move(mData));
    }
    const T* operator->() const { return &Value(); }

    // Only for a failed Result.
    const AuthError& Error() const {
        TV_ASSERT(!Ok(), "Error() is only meaningful on a failed Result");
        return std::get<1>(mData);
    }
    AuthErrorCategory Category() const { return Error().category; }

private:
    std::variant<T, AuthError> mData;
};

class Status {
public:
    Status() = default;
    Status(AuthError error) : mError(std::move(error)) {}

    bool Ok() const { return !mError.has_value(); }
    explicit operator bool() const { return Ok(); }

    const AuthError& Error() const {
        TV_ASSERT(!Ok(), "Error() is only meaningful on a failed Status");
        return *mError;
    }

private:
    std::optional<AuthError> mError;
};

}  // namespace server::auth
