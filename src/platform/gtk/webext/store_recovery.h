#pragma once
// What can still be read of a damaged store. SQLite's own recovery of pages
// is not in the library Debian ships, so the rows are read through the table
// itself, in their order, stepping over the parts that no longer read: a
// damaged page costs the rows on it, not the rows after it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "local_store.h"

namespace qs::localstore {

struct Recovery {
    std::uint64_t recovered_keys = 0;
    // Every row the table still leads to was read back whole.
    bool complete = false;
};

// Reads the rows of the damaged store at `damaged` (with its WAL, if any)
// into `into`, which should be empty. The damaged files are not touched:
// they are read through a copy made beside them, removed afterwards.
Recovery recover_rows(const std::filesystem::path& damaged, LocalStore& into);

// The key the writer's notice reads, and its JSON value:
// {"damagedFile": "<absolute path>", "recoveredKeys": n, "complete": bool, "at": "<ISO 8601 UTC>"}.
inline constexpr char16_t kRecoveryReportKey[] = u"qs_store_recovery";
std::string recovery_report(const std::filesystem::path& damaged, const Recovery& recovery,
                            std::chrono::system_clock::time_point at);

}  // namespace qs::localstore
