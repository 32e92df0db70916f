#pragma once
// Looks at a store's files from outside, as another program would: one
// PRAGMA's value through a connection of its own, and a file's size.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace qs::testing {

inline int pragma_value(const std::filesystem::path& path, const char* name) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(raw, (std::string("PRAGMA ") + name).c_str(), -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        value = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(raw);
    return value;
}

// 0 for a file that is not there.
inline std::uintmax_t size_or_zero(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace qs::testing
