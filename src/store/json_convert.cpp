/*
 * Checks one JSON value against the native type a caller wants and returns either the converted
 * value or an error that names what was found and what was expected. The converters look only at
 * the stored JSON kind, so a number inside a string is refused, not parsed. Wrong-kind errors go
 * through invalid_type, which uses describe for the found half, and describe uses plain_float and
 * quoted to print the value itself. Nothing here keeps state, so calls may come in any order.
 */
#include "store/json_convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qs::json_convert {

namespace {

// Escapes a string the way a debug print of it reads: quotes, backslashes and
// control characters escaped, everything else kept as UTF-8.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[12];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string plain_float(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Shortest round-trip digits in scientific form, then laid out in full.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = false;
    if (!sci.empty() && sci[0] == '-') {
        negative = true;
        sci.erase(0, 1);
    }
    // The exponent tells where the decimal point goes among the digits: 12.5 prints as 1.25e+01,
    // giving digits 125 and point 2, hence 12.5.
    auto e_pos = sci.find('e');
    std::string mantissa = sci.substr(0, e_pos);
    int exponent = std::stoi(sci.substr(e_pos + 1));
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    // digits = d1 d2 ... ; value = 0.d1d2... * 10^(exponent+1)
    int point = exponent + 1;
    std::string out;
    // Zeros fill the gap on either side: 0.001 has digit 1 and point -2, giving 0.001, while 1e20
    // has point 21 and gets twenty zeros and a closing .0. Zero itself has point 1 and becomes
    // 0.0.
    if (point <= 0) {
        out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0') + ".0";
    } else {
        out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return negative ? "-" + out : out;
}

std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case json::value_t::number_float: return "floating point `" + plain_float(value.get<double>()) + "`";
        case json::value_t::string: return "string " + quoted(value.get<std::string>());
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        default: return "unknown";
    }
}

std::string invalid_type(const json& found, const std::string& expected) {
    return "invalid type: " + describe(found) + ", expected " + expected;
}

Result<std::string> to_text(const json& value) {
    if (!value.is_string()) return fail(invalid_type(value, "a string"));
    return value.get<std::string>();
}

Result<std::int64_t> to_i64(const json& value) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values;
    // 9223372036854775808 would otherwise skip the range check.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return fail("invalid value: integer `" + std::to_string(v) + "`, expected i64");
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return fail(invalid_type(value, "i64"));
}

Result<std::uint64_t> to_u64(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Only signed storage reaches this branch, so a non-negative value held as signed is still
    // accepted and -1 is refused as out of range.
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < 0) return fail("invalid value: integer `" + std::to_string(v) + "`, expected usize");
        return static_cast<std::uint64_t>(v);
    }
    return fail(invalid_type(value, "usize"));
}

// Integers are accepted too, but beyond 2^53 the nearest double may differ from the integer given.
Result<double> to_f64(const json& value) {
    if (value.is_number_float()) return value.get<double>();
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    return fail(invalid_type(value, "f64"));
}

}  // namespace qs::json_convert
