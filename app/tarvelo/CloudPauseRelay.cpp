/*
 * Forwards each pause report, or drops it without an App.
 */
#include "CloudPauseRelay.h"

#include "services/cloud/App.h"

void CloudPauseRelay::OnApplicationPause(bool paused) {
    if (services::cloud::App* app = services::cloud::App::DefaultInstance()) app->OnApplicationPause(paused);
}
