#pragma once
// The ad network's log lines: the backend's structured shape, opened by the network's own name
// ("[tarvelo-adnet] adnet.request app=... unit=banner outcome=filled").
#include <string_view>

#include "server/base/LogLine.h"

namespace adnet {

inline server::LogLine AdnetLog(std::string_view event) { return server::LogLine(event, "tarvelo-adnet"); }

}  // namespace adnet
