#pragma once
// The readiness check's answer (App::CheckAndFixDependenciesAsync).
namespace services::cloud {

enum class DependencyStatus {
    Available,           // the SDK has a usable backend address (whether the backend answers now is not asked)
    UnavailableInvalid,  // no backend address is set, or it is not an absolute http(s) URL
};

// "Available", "UnavailableInvalid": for log lines.
const char* DependencyStatusName(DependencyStatus status);

}  // namespace services::cloud
