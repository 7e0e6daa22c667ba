#pragma once
// A read of a document collection, always answered by the backend (there is no local cache):
//
//   firestore.Collection("Leaderboard/Global/Session/1/Score").OrderByDescending("Value").Limit(10)
//       .GetSnapshotAsync();
//
// The backend orders by "Value" descending (ties: who reached the value first, then id) and offers no
// other order (another field fails Unimplemented); the limit is 1..100 (10 when not set). Only the
// leaderboard collections "Leaderboard/{board}/Session/{key}/Score" can be read; they need a
// signed-in user. A query is a small value naming its Firestore; it must not outlive the App.
#include <string>
#include <utility>

#include "services/cloud/CloudTask.h"
#include "services/cloud/QuerySnapshot.h"

namespace services::cloud {

class Firestore;

class Query {
public:
    Query(Firestore& firestore, std::string collectionPath)
        : mFirestore(&firestore), mCollectionPath(std::move(collectionPath)) {}

    const std::string& CollectionPath() const { return mCollectionPath; }
    Query OrderByDescending(std::string field) const;
    Query Limit(int count) const;
    CloudTask<QuerySnapshot> GetSnapshotAsync() const;

private:
    Firestore* mFirestore;
    std::string mCollectionPath;
    std::string mOrderBy;  // empty: the backend's default order
    int mLimit = 0;        // 0: the backend's default
};

}  // namespace services::cloud
