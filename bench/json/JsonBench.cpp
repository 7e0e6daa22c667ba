// Parsing and printing the game's and the server's JSON documents with engine/json beside the JSON
// libraries Debian packages: nlohmann/json 3.11 (ordered_json keeps members in insertion order as
// ours does; json sorts them) and simdjson 3.0 (read-only DOM; its minify prints a parsed document).
// "simdjson into Value" parses with simdjson and builds engine/json's Value from its DOM: what a parse
// costs if simdjson read the text and the game kept editing and writing its own values.
// Prints, per document and library, the median time per parse and per print and the heap allocations
// each makes after warm-up, with the time's ratio to engine/json, the anchor. "same text" says whether
// the library printed the document byte for byte as engine/json wrote it. Run the release build.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "bench/common/AllocationCounter.h"
#include "bench/json/Documents.h"
#include "engine/json/Parse.h"
#include "engine/json/Value.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kBatches = 21;
constexpr int kOpsPerBatch = 200;

// Keeps the optimiser from dropping the work measured.
volatile std::size_t gSink = 0;

struct Figure {
    double micros = 0;      // median per operation
    long long allocations;  // per operation, after warm-up
};

Figure Measure(const std::function<void()>& op) {
    for (int i = 0; i < 20; ++i) op();
    const long long before = bench::AllocationCount();
    op();
    const long long allocations = bench::AllocationCount() - before;
    std::vector<double> perOp;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = Clock::now();
        for (int i = 0; i < kOpsPerBatch; ++i) op();
        perOp.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kOpsPerBatch);
    }
    std::sort(perOp.begin(), perOp.end());
    return {perOp[perOp.size() / 2], allocations};
}

struct Row {
    const char* library;
    Figure parse;
    Figure print;
    bool sameText;
};

template <typename Json>
Row Nlohmann(const char* library, const std::string& text) {
    const Figure parse = Measure([&] { gSink = gSink + Json::parse(text).size(); });
    const Json parsed = Json::parse(text);
    const Figure print = Measure([&] { gSink = gSink + parsed.dump().size(); });
    return {library, parse, print, parsed.dump() == text};
}

Row Engine(const std::string& text) {
    const Figure parse = Measure([&] { gSink = gSink + engine::json::Parse(text).value.Size(); });
    const engine::json::Value parsed = engine::json::Parse(text).value;
    const Figure print = Measure([&] { gSink = gSink + parsed.Dump().size(); });
    return {"engine/json", parse, print, parsed.Dump() == text};
}

Row Simdjson(const std::string& text) {
    simdjson::dom::parser parser;
    const Figure parse = Measure([&] {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) == simdjson::SUCCESS) gSink = gSink + 1;
    });
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) std::printf("simdjson could not parse\n");
    const Figure print = Measure([&] { gSink = gSink + simdjson::minify(root).size(); });
    return {"simdjson (read-only DOM)", parse, print, simdjson::minify(root) == text};
}

engine::json::Value ToValue(simdjson::dom::element element) {
    using engine::json::Value;
    switch (element.type()) {
        case simdjson::dom::element_type::ARRAY: {
            const simdjson::dom::array elements(element);
            Value array = Value::MakeArray();
            for (simdjson::dom::element child : elements) array.Push(ToValue(child));
            return array;
        }
        case simdjson::dom::element_type::OBJECT: {
            const simdjson::dom::object members(element);
            Value object = Value::MakeObject();
            for (simdjson::dom::key_value_pair member : members) object.Set(member.key, ToValue(member.value));
            return object;
        }
        case simdjson::dom::element_type::INT64: return Value(static_cast<std::int64_t>(element));
        case simdjson::dom::element_type::UINT64:
            return Value(static_cast<double>(static_cast<std::uint64_t>(element)));
        case simdjson::dom::element_type::DOUBLE: return Value(static_cast<double>(element));
        case simdjson::dom::element_type::STRING: return Value(static_cast<std::string_view>(element));
        case simdjson::dom::element_type::BOOL: return Value(static_cast<bool>(element));
        case simdjson::dom::element_type::NULL_VALUE: return Value(nullptr);
    }
    return Value();
}

Row SimdjsonIntoValue(const std::string& text) {
    simdjson::dom::parser parser;
    const Figure parse = Measure([&] {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) == simdjson::SUCCESS) gSink = gSink + ToValue(root).Size();
    });
    simdjson::dom::element root;
    engine::json::Value parsed;
    if (parser.parse(text).get(root) == simdjson::SUCCESS) parsed = ToValue(root);
    const Figure print = Measure([&] { gSink = gSink + parsed.Dump().size(); });
    return {"simdjson into Value", parse, print, parsed.Dump() == text};
}

void PrintRow(const Row& row, const Row& anchor) {
    std::printf("  %-26s parse %8.2f us %5lld allocs  %5.2fx   print %8.2f us %5lld allocs  %5.2fx   same text: %s\n",
                row.library, row.parse.micros, row.parse.allocations, row.parse.micros / anchor.parse.micros,
                row.print.micros, row.print.allocations, row.print.micros / anchor.print.micros,
                row.sameText ? "yes" : "no");
}
}  // namespace

int main() {
    for (const bench::Document& document : bench::JsonDocuments()) {
        std::printf("%s (%zu bytes)\n", document.name, document.text.size());
        const Row anchor = Engine(document.text);
        PrintRow(anchor, anchor);
        PrintRow(Nlohmann<nlohmann::ordered_json>("nlohmann ordered_json", document.text), anchor);
        PrintRow(Nlohmann<nlohmann::json>("nlohmann json (sorted)", document.text), anchor);
        PrintRow(Simdjson(document.text), anchor);
        PrintRow(SimdjsonIntoValue(document.text), anchor);
    }
    return 0;
}
