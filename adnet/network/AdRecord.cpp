/*
 * Turns ad outcomes into names and back, with both directions relying on one switch so they cannot
 * disagree.
 */
#include "adnet/network/AdRecord.h"

namespace adnet {

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Filled: return "filled";
        case AdOutcome::NoFill: return "no_fill";
        case AdOutcome::LoadFailed: return "load_failed";
        case AdOutcome::Garbled: return "garbled";
    }
    return "no_fill";
}

std::optional<AdOutcome> AdOutcomeFromName(std::string_view name) {
    // A new outcome has to be added to this list too, or its name is not recognised.
    for (AdOutcome outcome : {AdOutcome::Filled, AdOutcome::NoFill, AdOutcome::LoadFailed, AdOutcome::Garbled}) {
        if (name == AdOutcomeName(outcome)) return outcome;
    }
    return std::nullopt;
}

}  // namespace adnet
