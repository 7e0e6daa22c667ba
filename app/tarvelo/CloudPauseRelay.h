#pragma once
// Hands the platform's pause reports to the cloud SDK (services::cloud::App::OnApplicationPause), which then
// sends what analytics and the crash log still hold: a phone may end a paused app without warning. The
// engine tells pauses only to components, so OnlineBackend puts this one on an object of its own, kept
// across scene loads. It reaches the App alive at each report (DefaultInstance), so it never outlives it.
#include "engine/core/Component.h"

class CloudPauseRelay : public engine::Component {
public:
    void OnApplicationPause(bool paused) override;
};
