/*
 * Writes JSON values as compact text, appending to a string the caller owns. append_value walks a
 * value recursively and hands each leaf to the matching append function; dump and quote wrap this
 * for callers who want a fresh string. Strings are checked for well-formed UTF-8 on the way out
 * and repaired instead of refused, while is_utf8 offers the same check alone.
 */
#include "store/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qs::json_text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF are refused).
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
    // The allowed range of the second byte depends on the lead byte, and that range is what
    // excludes overlong forms, surrogates and values that are too large. After E0 it starts at A0,
    // since E0 80 80 would be an overlong form; after ED it stops at 9F, just before the
    // surrogates.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Also reached for ASCII, so callers must deal with bytes below 0x80 before asking.
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end on a sequence cut
    // short.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

// Stops at the first malformed sequence; empty text passes.
bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void append_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8_sequence_length(text, i);
            // A bad byte is replaced alone and scanning resumes at the next one, so a character
            // cut short can't swallow what follows. E2 82 before a quote gives two replacement
            // characters, and the quote is still escaped.
            if (length == 0) {
                out += kReplacement;
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void append_f64(std::string& out, double value) {
    // JSON has no notation for NaN or infinity, so a reader gets null in their place.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    // The exponent is copied into a std::string before atoi because to_chars writes no terminating
    // zero into buf.
    const auto e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits += c;
    // value = 0.<digits> x 10^point
    const int point = std::atoi(std::string(sci.substr(e_pos + 1)).c_str()) + 1;
    const int length = static_cast<int>(digits.size());
    // Plain notation is kept for points from -4 to 16. So 1e15 (point 16) is written
    // 1000000000000000.0 and 0.00001 (point -4) stays as it is, while 1e16 and 1e-6 take the
    // exponent form. Whole numbers get .0 so that they read back as floating point.
    if (point > 0 && point <= 16) {
        if (length <= point) {
            out += digits;
            out.append(static_cast<std::size_t>(point - length), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(point));
            out += '.';
            out.append(digits, static_cast<std::size_t>(point));
        }
    } else if (point > -5 && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        // One digit goes before the decimal point, so the exponent is point - 1: digits 15 with
        // point -6 give 1.5e-7. The exponent carries no plus sign or zero padding.
        out += digits[0];
        if (length > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += std::to_string(point - 1);
    }
}

void append_i64(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters, sign included, so the buffer can't run out.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_u64(std::string& out, std::uint64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Each nested array or object adds a level of recursion, so stack use grows with the depth of the
// value.
void append_value(std::string& out, const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null: out += "null"; break;
        case Type::boolean: out += value.get<bool>() ? "true" : "false"; break;
        case Type::number_integer: append_i64(out, value.get<std::int64_t>()); break;
        case Type::number_unsigned: append_u64(out, value.get<std::uint64_t>()); break;
        case Type::number_float: append_f64(out, value.get<double>()); break;
        case Type::string: append_string(out, value.get_ref<const std::string&>()); break;
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                append_value(out, element);
            }
            out += ']';
            break;
        }
        case Type::object: {
            out += '{';
            bool first = true;
            // Members come out in the object's own iteration order, which for this json type is
            // sorted by key, so equal objects give equal text.
            for (const auto& [key, element] : value.items()) {
                if (!first) out += ',';
                first = false;
                append_string(out, key);
                out += ':';
                append_value(out, element);
            }
            out += '}';
            break;
        }
        default: out += "null"; break;  // binary and discarded values never reach an answer
    }
}

std::string quote(std::string_view text) {
    std::string out;
    // Room for the text and its two quotes; escapes may still make the string grow.
    out.reserve(text.size() + 2);
    append_string(out, text);
    return out;
}

std::string dump(const nlohmann::json& value) {
    std::string out;
    append_value(out, value);
    return out;
}

}  // namespace qs::json_text
