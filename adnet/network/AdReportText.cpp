/*
 * Lays the report out as two text tables, each collected as rows of strings and then printed with
 * padded columns. AdReportText fills in header and data rows in the same column order, and Print
 * measures and joins them.
 */
#include "adnet/network/AdReportText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace adnet {
namespace {

using Table = std::vector<std::vector<std::string>>;

void Print(const Table& table, std::string& out) {
    std::vector<std::size_t> widths;
    for (const auto& row : table) {
        // Rows may differ in length, so the list of widths grows to the longest one.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : table) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += "  ";
            line += row[i];
            // The last cell gets no padding, which keeps lines free of trailing spaces.
            if (i + 1 < row.size()) line.append(widths[i] - row[i].size(), ' ');
        }
        out += line + "\n";
    }
}

std::string Percent(std::int64_t part, std::int64_t whole) {
    // With no requests there is no rate to give, and dividing would be meaningless. Otherwise 1 of
    // 3 gives "33.3%".
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

}  // namespace

std::string AdReportText(const AdReport& report) {
    std::string out = "requests\n";
    Table requests{{"app_key", "unit", "requests", "filled", "no_fill", "load_failed", "garbled", "fill_rate"}};
    for (const RequestRow& row : report.requests) {
        requests.push_back({row.appKey, AdUnitName(row.unit), std::to_string(row.requests), std::to_string(row.filled),
                            std::to_string(row.noFill), std::to_string(row.loadFailed), std::to_string(row.garbled),
                            Percent(row.filled, row.requests)});
    }
    Print(requests, out);

    out += "\nplacements\n";
    Table placements{{"app_key", "placement", "unit"}};
    // The header and the rows below both walk kAllAdEvents, so counts stay under their own names.
    for (AdEvent event : kAllAdEvents) placements[0].push_back(AdEventName(event));
    for (const PlacementRow& row : report.placements) {
        std::vector<std::string> line{row.appKey, row.placement, AdUnitName(row.unit)};
        for (AdEvent event : kAllAdEvents) line.push_back(std::to_string(row.Count(event)));
        placements.push_back(std::move(line));
    }
    Print(placements, out);
    return out;
}

}  // namespace adnet
