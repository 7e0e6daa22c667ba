#pragma once
// An event's parameters: names with values of the kinds the analytics service takes, in the order
// they were added.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

using AnalyticValue = std::variant<std::string, float, double, int, std::int64_t, bool>;
using AnalyticParameters = std::vector<std::pair<std::string, AnalyticValue>>;

}  // namespace game
