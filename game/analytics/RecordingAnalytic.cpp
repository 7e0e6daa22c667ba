/*
 * Stores events in memory and logs their names, with both TrackEvent forms meeting in the one that
 * takes parameters.
 */
#include "game/analytics/RecordingAnalytic.h"

#include "engine/core/Log.h"

namespace game {

void RecordingAnalytic::Init(const std::vector<std::string>& /*args*/) { mInitSuccess = true; }

void RecordingAnalytic::TrackEvent(const std::string& eventName) { TrackEvent(eventName, {}); }

void RecordingAnalytic::TrackEvent(const std::string& eventName, const AnalyticParameters& parameters) {
    // The list grows with every event until Clear empties it.
    mEvents.push_back({eventName, parameters});
    engine::Log::Info("[Analytics]>>TrackEvent>>" + eventName);
}

void RecordingAnalytic::ApplicationOnPause(bool /*paused*/) {}

}  // namespace game
