/*
 * Builds a collection query and turns the reply into document snapshots. The builder methods
 * return changed copies, so one base query can be refined in several ways. GetSnapshotAsync puts
 * only the settings that were made into the request, and its handler checks the reply's shape
 * before completing the task.
 */
#include "services/cloud/Query.h"

#include <utility>
#include <vector>

#include "services/cloud/AuthorizedCall.h"
#include "services/cloud/Firestore.h"

namespace services::cloud {

using engine::json::Value;

// An empty field name equals no ordering, since GetSnapshotAsync then sends neither "orderBy" nor
// "direction".
Query Query::OrderByDescending(std::string field) const {
    Query query = *this;
    query.mOrderBy = std::move(field);
    return query;
}

Query Query::Limit(int count) const {
    Query query = *this;
    query.mLimit = count;
    return query;
}

CloudTask<QuerySnapshot> Query::GetSnapshotAsync() const {
    Value body = Value::MakeObject();
    body.Set("collection", mCollectionPath);
    if (!mOrderBy.empty()) {
        body.Set("orderBy", mOrderBy);
        body.Set("direction", "DESCENDING");
    }
    // Zero means unset and is left out; other counts go to the backend unchecked, so Limit(500)
    // sends 500.
    if (mLimit != 0) body.Set("limit", mLimit);
    return AuthorizedCall<QuerySnapshot>(
        mFirestore->mSession, mFirestore->mConnection, "/v1/documents/query", std::move(body),
        [](const BackendReply& reply, const CloudTaskSource<QuerySnapshot>& source) {
            const Value* documents = reply.json.Find("documents");
            // An empty array is a valid answer with no documents; only a missing or mistyped one
            // fails the task.
            if (documents == nullptr || !documents->IsArray()) {
                source.SetException(
                    {ErrorCode::Internal, "the backend's query reply lacks \"documents\"", reply.httpStatus});
                return;
            }
            std::vector<DocumentSnapshot> snapshots;
            snapshots.reserve(documents->Size());
            for (const Value& document : documents->Elements()) {
                const Value* fields = document.Find("fields");
                // A document without an id or path is kept with empty strings, and its fields fall
                // back to an empty object, so one incomplete entry does not drop the rest.
                snapshots.emplace_back(document.Find("id") ? document.Find("id")->AsString() : std::string(),
                                       document.Find("path") ? document.Find("path")->AsString() : std::string(),
                                       fields != nullptr && fields->IsObject() ? *fields : Value::MakeObject());
            }
            source.SetResult(QuerySnapshot(std::move(snapshots)));
        });
}

}  // namespace services::cloud
