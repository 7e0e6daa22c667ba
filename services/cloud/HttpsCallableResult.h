#pragma once
// What a callable function answered: the reply's "result" value.
#include <utility>

#include "engine/json/Value.h"

namespace services::cloud {

class HttpsCallableResult {
public:
    HttpsCallableResult() = default;
    explicit HttpsCallableResult(engine::json::Value data) : mData(std::move(data)) {}

    const engine::json::Value& Data() const { return mData; }

private:
    engine::json::Value mData;
};

}  // namespace services::cloud
