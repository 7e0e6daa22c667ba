#include "game/online/FirebaseServer.h"

#include <chrono>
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

std::string FirebaseServer::GetSession(int index) {
    using namespace std::chrono;
    const engine::UtcTime now = engine::Clock::Current().UtcNow();
    sys_days start;
    if (index == 0) {
        start = floor<days>(StartOfWeek(now, 1));
    } else if (index == 1) {
        const year_month_day today(floor<days>(now));
        start = sys_days(today.year() / today.month() / 1);
    } else {
        return "1";
    }
    return std::to_string(duration_cast<milliseconds>(start.time_since_epoch()).count());
}

engine::UtcTime FirebaseServer::StartOfWeek(engine::UtcTime date, int firstDay) {
    using namespace std::chrono;
    const int weekdayNumber = static_cast<int>(weekday(floor<days>(date)).c_encoding());
    const int back = ((7 + weekdayNumber - firstDay) % 7 + 7) % 7;
    return date - days(back);
}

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
