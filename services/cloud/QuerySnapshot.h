#pragma once
// A query's answer: its documents in the order asked for.
#include <utility>
#include <vector>

#include "services/cloud/DocumentSnapshot.h"

namespace services::cloud {

class QuerySnapshot {
public:
    QuerySnapshot() = default;
    explicit QuerySnapshot(std::vector<DocumentSnapshot> documents) : mDocuments(std::move(documents)) {}

    const std::vector<DocumentSnapshot>& Documents() const { return mDocuments; }
    int Count() const { return static_cast<int>(mDocuments.size()); }

private:
    std::vector<DocumentSnapshot> mDocuments;
};

}  // namespace services::cloud
