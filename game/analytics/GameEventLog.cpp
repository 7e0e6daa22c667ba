/*
 * Sends a session event only when the count equals a listed milestone: 10 sends "user_play_SS10",
 * 11 sends nothing.
 */
#include "game/analytics/GameEventLog.h"

#include <algorithm>
#include <string>

#include "game/analytics/TrackingManager.h"

namespace game {

void GameEventLog::LogSession(int value) {
    if (std::find(sessions.begin(), sessions.end(), value) == sessions.end()) return;
    TrackingManager::I().TrackEvent("user_play_SS" + std::to_string(value));
}

}  // namespace game
