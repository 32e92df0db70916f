#pragma once
// The store's file as the program (not the web processes) handles it: one
// copy of the program at a time, and a damaged file moved aside before any
// window opens it.
#include <filesystem>
#include <memory>
#include <optional>

#include "local_store.h"
#include "store_recovery.h"

namespace qs::localstore {

std::filesystem::path store_path(const std::filesystem::path& data_dir);

// Held for the whole run. Two copies of the program on one data directory
// would each cache and write the store behind the other's back. What else
// lives as long as the store is in use may be held by a derived class.
class StoreLock {
public:
    explicit StoreLock(int fd) : fd_(fd) {}
    virtual ~StoreLock();
    StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_;
};

// Null when another process holds the lock (or it cannot be taken: `error`).
std::unique_ptr<StoreLock> try_lock_store(const std::filesystem::path& data_dir, std::string* error);

struct Preparation {
    // Where a damaged file was moved; it is never deleted or truncated.
    std::optional<std::filesystem::path> set_aside;
    // What was read back from it into the new store.
    Recovery recovery;
};

// Opens and checks the store at `path`, creating it when missing. A file
// SQLite cannot read, or that fails its check, is renamed (with its WAL
// files) and a new store started in its place, holding every row that could
// still be read from the damaged one and, under kRecoveryReportKey, the
// report the writer's notice is made from.
Outcome<Preparation> prepare_store(const std::filesystem::path& path);

}  // namespace qs::localstore
