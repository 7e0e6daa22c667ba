/*
 * Turns a readiness answer into fixed text for logs; a value outside the enum reads as
 * UnavailableInvalid.
 */
#include "services/cloud/DependencyStatus.h"

namespace services::cloud {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    }
    return "UnavailableInvalid";
}

}  // namespace services::cloud
