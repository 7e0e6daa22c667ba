/*
 * Lets the tracking manager hand events and pause changes to any back-end without knowing its
 * concrete type.
 */
#pragma once
// One analytics back-end behind the tracking manager.
#include <string>
#include <vector>

#include "game/analytics/AnalyticParameters.h"

namespace game {

class IAnalytic {
public:
    // Virtual because the manager owns back-ends through unique_ptr<IAnalytic> and destroys them
    // by this type.
    virtual ~IAnalytic() = default;
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEvent(const std::string& eventName, const AnalyticParameters& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace game
