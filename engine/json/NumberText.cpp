/*
 * Converts floating-point numbers to and from JSON text. Writing finds the shortest digits that
 * read back exactly, in scientific form, and then rearranges them into JavaScript's layout. The
 * float and double conversions go through the same digits, so that a float 0.1 becomes the double
 * 0.1. Where the library lacks floating-point to_chars, snprintf and strtod do the work instead.
 */
#include "engine/json/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

namespace engine::json {
namespace {

// Holds any shortest scientific text: sign, 17 digits, point, "e-324", terminator.
constexpr std::size_t kBufferSize = 40;

// Writes the shortest scientific text ("-1.2345e+05") that reads back as exactly `value`, which
// is finite and non-zero. Returns its length; the buffer is also null-terminated.
template <class T>
int WriteShortestScientific(T value, char (&buffer)[kBufferSize]) {
#if defined(__cpp_lib_to_chars)
    // Without a precision argument to_chars yields the shortest exact form. It writes no
    // terminator, hence the byte held back from the range.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + kBufferSize - 1, value, std::chars_format::scientific);
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - buffer);
#else
    // 9 digits always identify a float and 17 a double; fewer often do.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    // The precision of %e counts digits after the point, so digits - 1 gives that many in total.
    // 0.5 stops at the first try with "5e-01".
    for (int digits = 1;; ++digits) {
        const int length =
            std::snprintf(buffer, kBufferSize, "%.*e", digits - 1, static_cast<double>(value));
        // A float is read back with strtof, because going through double would round twice and
        // could pick a different float.
        const T readBack = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buffer, nullptr))
                                                    : static_cast<T>(std::strtod(buffer, nullptr));
        if (digits == kMaxDigits || readBack == value) return length;
    }
#endif
}

// Lays out scientific text the way JavaScript's Number.prototype.toString does. With the digits
// d1..dk and the value 0.d1..dk × 10^point: plain decimal for -6 < point <= 21, exponent otherwise.
void AppendJavaScriptLayout(const char* text, int length, std::string& out) {
    // Traced with "-1.2345e+05": the sign is copied, the digits are 12345, the exponent is 5 and
    // point is 6, so one zero is added to give "-123450".
    const char* end = text + length;
    const char* cursor = text;
    if (*cursor == '-') {
        out += '-';
        ++cursor;
    }
    char digits[kBufferSize];
    int count = 0;
    for (; cursor != end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') digits[count++] = *cursor;
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    int exponent = 0;
    bool negativeExponent = false;
    // Starts past the 'e'. A plus sign is ignored and leading zeros add nothing.
    for (++cursor; cursor < end; ++cursor) {
        if (*cursor == '-') negativeExponent = true;
        if (*cursor >= '0' && *cursor <= '9') exponent = exponent * 10 + (*cursor - '0');
    }
    if (negativeExponent) exponent = -exponent;
    // The scientific form has one digit before its point while the layout counts from 0.d1, hence
    // the extra one.
    const int point = exponent + 1;

    // An integer, padded with zeros: 1e20 has point 21 and is written out in full, while 1e21 has
    // point 22 and falls through to "1e+21".
    if (count <= point && point <= 21) {
        out.append(digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(point - count), '0');
    } else if (0 < point && point <= 21) {
        // The point falls inside the digits: 12345 with point 3 gives "123.45".
        out.append(digits, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits + point, static_cast<std::size_t>(count - point));
    } else if (-6 < point && point <= 0) {
        // 0.00012 has digits 12 and point -3, giving "0.", three zeros and "12". At 1e-7 point is
        // -6, so the exponent form takes over.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(digits, static_cast<std::size_t>(count));
    } else {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(exponent < 0 ? -exponent : exponent);
    }
}

// The value must be finite, since the layout step expects digits followed by an exponent.
template <class T>
void AppendShortest(T value, std::string& out) {
    // Zero skips the digit search. JavaScript prints negative zero as "0"; here the sign is kept
    // so that it survives a round trip.
    if (value == 0) {
        out += std::signbit(value) ? "-0" : "0";
        return;
    }
    char buffer[kBufferSize];
    const int length = WriteShortestScientific(value, buffer);
    AppendJavaScriptLayout(buffer, length, out);
}

#if defined(__cpp_lib_to_chars)
// Whether a JSON number token's magnitude is below 1, from its digits alone: from_chars reports
// both overflow and underflow as out of range, and this tells them apart. The exponent is capped
// so that a thousand-digit exponent cannot overflow the sum.
bool IsBelowOne(std::string_view token) {
    // The token must be a well-formed JSON number that from_chars found out of range. order
    // becomes the power of ten of its first non-zero digit: 2 for "123", -3 for "0.001". With an
    // exponent, "0.001e-400" comes to -403 and is below one, while "1e400" comes to 400 and is
    // not.
    std::size_t i = token[0] == '-' ? 1 : 0;
    long order = 0;
    if (token[i] != '0') {
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) ++order;
        order -= 1;
    } else {
        i += 2;  // "0."
        order = -1;
        for (; i < token.size() && token[i] == '0'; ++i) --order;
    }
    const std::size_t e = token.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::size_t j = e + 1;
        const bool negative = token[j] == '-';
        if (token[j] == '-' || token[j] == '+') ++j;
        long exponent = 0;
        for (; j < token.size(); ++j) {
            if (exponent < 1000000000L) exponent = exponent * 10 + (token[j] - '0');
        }
        order += negative ? -exponent : exponent;
    }
    return order < 0;
}
#endif

}  // namespace

void AppendShortestDouble(double value, std::string& out) { AppendShortest(value, out); }

// The value stays a float up to the digit search: widened to double first, 0.1f would print as
// 0.10000000149011612.
void AppendShortestFloat(float value, std::string& out) { AppendShortest(value, out); }

double FloatToShortestDouble(float value) {
    if (!std::isfinite(value) || value == 0.0f) return static_cast<double>(value);
    char buffer[kBufferSize];
    const int length = WriteShortestScientific(value, buffer);
    // The plain widening is a fallback, as from_chars leaves its target untouched on failure.
    double result = static_cast<double>(value);
#if defined(__cpp_lib_to_chars)
    std::from_chars(buffer, buffer + length, result);
#else
    static_cast<void>(length);
    result = std::strtod(buffer, nullptr);
#endif
    return result;
}

// The reverse of FloatToShortestDouble: looks for the float whose shortest text denotes this
// double.
float ShortestDoubleToFloat(double value) {
    const float nearest = static_cast<float>(value);
    if (!std::isfinite(nearest) || FloatToShortestDouble(nearest) == value) return nearest;
    // Decimal text rounded to double and then to float has been rounded twice, which can land one
    // float away from the right one, so both neighbours are tried.
    for (const float neighbour : {std::nextafter(nearest, -HUGE_VALF), std::nextafter(nearest, HUGE_VALF)}) {
        if (FloatToShortestDouble(neighbour) == value) return neighbour;
    }
    // No candidate's shortest text matches, as with the double 1/3, so ordinary rounding decides.
    return nearest;
}

// Expects a complete, valid number token. Overflow returns false and leaves out unchanged;
// underflow to zero counts as success.
bool ParseJsonReal(std::string_view token, double& out) {
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc()) {
        out = value;
        return true;
    }
    if (result.ec == std::errc::result_out_of_range && IsBelowOne(token)) {
        // "-1e-400" becomes -0.0, keeping its sign.
        out = token[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    return false;
#else
    // A string_view need not end in a null, which strtod relies on to stop.
    const std::string copy(token);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(value)) return false;
    out = value;
    return true;
#endif
}

}  // namespace engine::json
