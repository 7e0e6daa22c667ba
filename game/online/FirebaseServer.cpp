#include "game/online/FirebaseServer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "game/data/GameData.h"

namespace game {

namespace {
// The "highestIndex" of the saved game in progress as a whole number; 0 when there is none or it does
// not read.
int SavedHighestIndex() {
    std::string text = GameData::GetGameData();
    if (text.empty()) return 0;
    engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed.ok) return 0;
    const engine::json::Value* member = parsed.value.Find("highestIndex");
    return member ? member->AsInt(0) : 0;
}
}  // namespace

void FirebaseServer::CheckAndPostScore(std::optional<int> score) {
    engine::Log::Info("[FirebaseAuth]>>CheckAndPostScore");
    int value = score ? *score : SavedHighestIndex();
    engine::Log::Info("[FirebaseAuth]>>CheckAndPostScore-" + std::to_string(value));
    // Without a backend a post never faults, so only a strictly higher value goes out again.
    if (mLastPosted && *mLastPosted >= value) {
        engine::Log::Info("[FirebaseAuth]>>CheckAndPostScore-same_not_send");
        return;
    }
    mLastPosted = value;
    mPosts.push_back(value);
    engine::Log::Info("[FirebaseAuth]>>CheckAndPostScore-End");
}

void FirebaseServer::GetMyRank(int index, RankSuccess /*success*/, RankFail fail) {
    mRankRequests.push_back(index);
    // No backend: answered as for a player who is not signed in.
    if (fail) fail();
}

}  // namespace game
