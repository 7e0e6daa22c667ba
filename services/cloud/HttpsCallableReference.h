#pragma once
// One callable function of the backend, by name:
//
//   functions.GetHttpsCallable("a25hUnRlR2VsYmFsbGFj").CallAsync(data)
//
// The request is {"data": data}; the task's result is the reply's "result". A function's error fails
// the task with its canonical status (Exception().code: PermissionDenied for another player's id,
// NotFound for an unknown function, InvalidArgument for wrong types, ...) and message. Calls need a
// signed-in user. A reference must not outlive the App.
#include <string>
#include <utility>

#include "engine/json/Value.h"
#include "services/cloud/CloudTask.h"
#include "services/cloud/HttpsCallableResult.h"

namespace services::cloud {

class Functions;

class HttpsCallableReference {
public:
    HttpsCallableReference(Functions& functions, std::string name) : mFunctions(&functions), mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    // `data` is normally an object of arguments. A name other than letters, digits, '_' and '-'
    // fails InvalidArgument without a request.
    CloudTask<HttpsCallableResult> CallAsync(engine::json::Value data = engine::json::Value::MakeObject()) const;

private:
    Functions* mFunctions;
    std::string mName;
};

}  // namespace services::cloud
