/*
 * Converts configuration text to typed values without consulting the locale. The integer overloads
 * share one template, and the float overload goes through the double one, so each pair accepts the
 * same spelling. In every overload that can fail, the output is assigned only after all checks
 * pass; a refused text leaves the caller's value as it was and fills the error.
 */
#include "sdk/utils/Invariant.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace corvel::Utils {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Narrows the view without copying, so the result is valid only as long as the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Quoted(std::string_view text) {
    // Appended piece by piece: joining with + makes the optimizer see an overlapping copy.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Checks the characters before converting, on a copy with one sign removed. " +42 " trims to
// "+42", leaves the digits "42" and yields 42; "+-5" leaves "-5", whose second sign is refused.
// Errors quote the untrimmed text.
template <typename Int>
bool ParseInteger(std::string_view text, Int& value, const char* rangeName, std::string& error) {
    std::string_view body = Trim(text);
    std::string_view digits = body;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        error = Quoted(text) + " is not a whole number";
        return false;
    }
    // from_chars takes a minus sign but no plus sign.
    if (body.front() == '+') {
        body.remove_prefix(1);
    }
    Int parsed{};
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), parsed);
    // Reached only by well-formed digits: "2147483648" fails here for 32 bits but fits in 64.
    if (ec == std::errc::result_out_of_range) {
        error = Quoted(text) + " is out of the range of a " + rangeName + " integer";
        return false;
    }
    if (ec != std::errc() || end != body.data() + body.size()) {
        error = Quoted(text) + " is not a whole number";
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool Invariant::TryParse(std::string_view text, std::int32_t& value, std::string& error) {
    return ParseInteger(text, value, "32-bit", error);
}

bool Invariant::TryParse(std::string_view text, std::int64_t& value, std::string& error) {
    return ParseInteger(text, value, "64-bit", error);
}

bool Invariant::TryParse(std::string_view text, double& value, std::string& error) {
    std::string_view body = Trim(text);
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
    }
    // Digits, one optional point, an optional exponent: no "inf", "nan" or hexadecimal forms.
    const bool startsWell = !body.empty() && (body.front() != '-' || body.size() > 1);
    if (!startsWell || body.find_first_not_of("0123456789.-+eE") != std::string_view::npos) {
        error = Quoted(text) + " is not a number";
        return false;
    }
    double parsed = 0.0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), parsed, std::chars_format::general);
    // The character check looks at no order, so "1-2" gets past it; parsing then stops after the
    // "1", and the unread rest makes the text fail.
    if (ec != std::errc() || end != body.data() + body.size()) {
        error = Quoted(text) +
                (ec == std::errc::result_out_of_range ? " is out of range" : " is not a number");
        return false;
    }
    if (!std::isfinite(parsed)) {
        error = Quoted(text) + " is out of range";
        return false;
    }
    value = parsed;
    return true;
}

bool Invariant::TryParse(std::string_view text, float& value, std::string& error) {
    double parsed = 0.0;
    if (!TryParse(text, parsed, error)) {
        return false;
    }
    // Compared while still a double, because converting a value beyond the float range is
    // undefined. "1e39" is a valid double but fails here.
    if (std::fabs(parsed) > std::numeric_limits<float>::max()) {
        error = Quoted(text) + " is out of range";
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

// Lowers ASCII letters only, so " True " matches; numbers such as "1" are refused.
bool Invariant::TryParse(std::string_view text, bool& value, std::string& error) {
    std::string lower;
    for (char c : Trim(text)) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (lower == "true" || lower == "false") {
        value = lower == "true";
        return true;
    }
    error = Quoted(text) + " is neither true nor false";
    return false;
}

// Never fails and does not trim: surrounding white space is part of the value.
bool Invariant::TryParse(std::string_view text, std::string& value, std::string&) {
    value = std::string(text);
    return true;
}

}  // namespace corvel::Utils
