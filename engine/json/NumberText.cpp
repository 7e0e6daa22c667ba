/*
 * Wraps two shared double-conversion converters, one writing shortest text and one reading it. The
 * Append functions format into a stack buffer and add the result to the output. The float
 * conversions go through the same text: FloatToShortestDouble writes the float and reads it back
 * as a double, and ShortestDoubleToFloat tests candidate floats against it.
 */
#include "engine/json/NumberText.h"

#include <double-conversion/double-to-string.h>
#include <double-conversion/string-to-double.h>

#include <cmath>
#include <initializer_list>

namespace engine::json {
namespace {

using double_conversion::DoubleToStringConverter;
using double_conversion::StringBuilder;
using double_conversion::StringToDoubleConverter;

// Holds any shortest text in either layout: sign, 17 digits, point, up to 6 leading zeros, "e-324".
constexpr int kBufferSize = 40;

// JavaScript's layout: plain decimal for 1e-6 <= |x| < 1e21, exponent form ("1e+21", "1e-7") outside, "-0" kept.
const DoubleToStringConverter& Writer() {
    // The sign of -0 is written because the UNIQUE_ZERO flag is not set. The two final zeros
    // concern only ToPrecision, which is not used here.
    static const DoubleToStringConverter writer(DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN, "Infinity", "NaN",
                                                'e', -6, 21, 0, 0);
    return writer;
}

// The parser has already checked the token against the JSON grammar, so no leniency is asked for.
const StringToDoubleConverter& Reader() {
    // Text that is not wholly a number reads as 0.0, the junk value, with no error raised.
    static const StringToDoubleConverter reader(StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, nullptr, nullptr);
    return reader;
}

double ReadDouble(const char* text, int length) {
    int processed = 0;
    return Reader().StringToDouble(text, length, &processed);
}

}  // namespace

void AppendShortestDouble(double value, std::string& out) {
    char buffer[kBufferSize];
    StringBuilder builder(buffer, kBufferSize);
    Writer().ToShortest(value, &builder);
    // The position must be read before Finalize, which ends the builder's use.
    const int length = builder.position();
    out.append(builder.Finalize(), static_cast<std::size_t>(length));
}

void AppendShortestFloat(float value, std::string& out) {
    char buffer[kBufferSize];
    StringBuilder builder(buffer, kBufferSize);
    // Works at float precision: 0.1f gives "0.1", where widening to double first would give
    // "0.10000000149011612".
    Writer().ToShortestSingle(value, &builder);
    const int length = builder.position();
    out.append(builder.Finalize(), static_cast<std::size_t>(length));
}

double FloatToShortestDouble(float value) {
    // Infinity and NaN must return here, because the reader has no symbols for them.
    if (!std::isfinite(value) || value == 0.0f) return static_cast<double>(value);
    char buffer[kBufferSize];
    StringBuilder builder(buffer, kBufferSize);
    Writer().ToShortestSingle(value, &builder);
    const int length = builder.position();
    return ReadDouble(builder.Finalize(), length);
}

float ShortestDoubleToFloat(double value) {
    const float nearest = static_cast<float>(value);
    if (!std::isfinite(nearest) || FloatToShortestDouble(nearest) == value) return nearest;
    for (const float neighbour : {std::nextafter(nearest, -HUGE_VALF), std::nextafter(nearest, HUGE_VALF)}) {
        if (FloatToShortestDouble(neighbour) == value) return neighbour;
    }
    // No float tried has this shortest text, as with the double nearest to 1/3.
    return nearest;
}

bool ParseJsonReal(std::string_view token, double& out) {
    const double value = ReadDouble(token.data(), static_cast<int>(token.size()));
    // "1e999" reads as infinity and is refused, with out left untouched.
    if (std::isinf(value)) return false;
    out = value;
    return true;
}

}  // namespace engine::json
