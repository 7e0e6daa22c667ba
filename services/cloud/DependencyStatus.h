#pragma once
// The readiness check's answer (App::CheckAndFixDependenciesAsync).
namespace services::cloud {

enum class DependencyStatus {
    Available,           // the backend answered its health check
    UnavailableInvalid,  // no backend address is set, or it is not an absolute http(s) URL
    UnavailableOther,    // the backend did not answer, or answered something other than healthy
};

// "Available", "UnavailableInvalid", "UnavailableOther": for log lines.
const char* DependencyStatusName(DependencyStatus status);

}  // namespace services::cloud
