#pragma once
// Conversions between numbers and JSON number text, shared by the parser, the writer and Value.
//
// Written text is the shortest that reads back as exactly the same number, laid out as JavaScript's
// Number.prototype.toString does (the backend's own language): plain decimal when
// 1e-6 <= |x| < 1e21 ("123456", "0.5", "0.000001", "100000000000000000000"), exponent form outside
// it ("1e+21", "1e-7", "1.5e-10"). Negative zero writes "-0". Reading rounds correctly.
//
// double-conversion, the converter JavaScript engines use for exactly this, does the work on every
// target: the browser build's libc++ 13 has no floating-point <charconv>, and the snprintf/strtod
// search it would leave costs 20 to 60 times as much per number there.
#include <string>
#include <string_view>

namespace engine::json {

// `value` must be finite (the writer handles the others).
void AppendShortestDouble(double value, std::string& out);
void AppendShortestFloat(float value, std::string& out);

// The double whose shortest text equals the float's shortest text: 0.1f gives 0.1. Non-finite
// values pass through unchanged.
double FloatToShortestDouble(float value);

// The inverse of FloatToShortestDouble: the float whose shortest double is `value`, or else the
// nearest float. A plain cast is not enough: rounding decimal to double and then to float can land
// one step away from the float the text names (7.038531e-26 is such a text). `value` must be within
// the float range.
float ShortestDoubleToFloat(double value);

// Reads a token already checked against the JSON number grammar. Returns false when its magnitude
// exceeds the double range; values too small for a double read as zero of the token's sign.
bool ParseJsonReal(std::string_view token, double& out);

}  // namespace engine::json
