/*
 * Turns a readiness answer into fixed text; a value outside the three enumerators falls past the
 * switch and reads as "UnavailableOther".
 */
#include "services/cloud/DependencyStatus.h"

namespace services::cloud {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

}  // namespace services::cloud
