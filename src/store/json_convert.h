#pragma once
// Conversions of one JSON value to a native field type, with the error words
// the front end is told ("invalid type: null, expected a string", ...).
// Records and command arguments share these so their texts never drift apart.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace qs::json_convert {

using nlohmann::json;

// How an unexpected value is named: null, boolean `true`, integer `5`,
// floating point `3.0`, string "abc", sequence, map.
std::string describe(const json& value);

// A double laid out in full digits, never in exponent form, always
// with a decimal point ("3.0", "0.1", "100000000000000000000.0").
std::string plain_float(double value);

Result<std::string> to_text(const json& value);
Result<std::int64_t> to_i64(const json& value);
Result<std::uint64_t> to_u64(const json& value);
Result<double> to_f64(const json& value);

std::string invalid_type(const json& found, const std::string& expected);

}  // namespace qs::json_convert
