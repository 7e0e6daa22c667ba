#pragma once
// The analytics back-end used until the cloud one arrives: it keeps every event it is handed, with its
// parameters, in order, and logs it under "[Analytics]".
#include <string>
#include <vector>

#include "game/analytics/IAnalytic.h"

namespace game {

class RecordingAnalytic : public IAnalytic {
public:
    struct Event {
        std::string name;
        AnalyticParameters parameters;
    };

    bool InitSuccess() const override { return mInitSuccess; }
    void SetInitSuccess(bool value) override { mInitSuccess = value; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticParameters& parameters) override;
    void ApplicationOnPause(bool paused) override;

    const std::vector<Event>& Events() const { return mEvents; }
    void Clear() { mEvents.clear(); }

private:
    bool mInitSuccess = false;
    std::vector<Event> mEvents;
};

}  // namespace game
