/*
 * Deletes the signed-in caller's account once the arguments pass, stopping at the first failure.
 * What gets deleted comes from the caller's account; the "userId" argument only has to match it.
 */
#include "server/functions/DeleteAccountFunction.h"

#include "server/base/LogLine.h"
#include "server/functions/Arguments.h"
#include "server/storage/Storage.h"

namespace server {

using engine::json::Value;

Result<Value> DeleteAccountFunction::operator()(const Account& caller, const Value& data) const {
    Status status = Arguments::RequireObject(data);
    if (!status.IsOk()) return status;
    status = Arguments::RequireOwnUserId(data, caller);
    if (!status.IsOk()) return status;
    status = mStorage.DeleteAccount(caller);
    if (!status.IsOk()) return status;
    // Logged after the storage call succeeds, so a failed deletion leaves no such line.
    LogLine("account.deleted").Add("uid", caller.uid).Info();
    Value result = Value::MakeObject();
    result.Set("result", true);
    return result;
}

}  // namespace server
