#pragma once
// The compact JSON text the core answers with. Written by hand rather than by
// the JSON library's dump, because numbers must be laid out one fixed way (the
// shortest text that reads back, "120.0" never "120", "1e16" never "1e+16")
// and text read back from the database may hold bytes that are not UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qs::json_text {

bool is_utf8(std::string_view text);

// A JSON string literal; bytes that are not UTF-8 become U+FFFD.
void append_string(std::string& out, std::string_view text);

// Shortest round-trip digits; decimal notation for 1e-5 <= |v| < 1e16, exponent
// notation outside it; a value that is not finite is written null.
void append_f64(std::string& out, double value);

void append_i64(std::string& out, std::int64_t value);
void append_u64(std::string& out, std::uint64_t value);

// Any JSON value, compact. Objects are written in the order the value holds its
// keys: for nlohmann::json that is ascending byte order.
void append_value(std::string& out, const nlohmann::json& value);

std::string quote(std::string_view text);
std::string dump(const nlohmann::json& value);

}  // namespace qs::json_text
