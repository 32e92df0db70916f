#pragma once
// A 64-bit count of committed writes, shared by every process that opens the
// store through a small mapped file beside it. A reader that finds the count
// unchanged knows no write has been answered since it last looked, without
// asking SQLite (which costs a read transaction and file locks each time).
//
// Writers bump it only after their commit is in the WAL, so a reader never
// trusts its cache past a write that has returned to its page.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace qs::localstore {

class ChangeCounter {
public:
    // Null when the file cannot be made or mapped (`error` says why); the
    // store then falls back to asking SQLite before every read.
    static std::unique_ptr<ChangeCounter> open(const std::filesystem::path& path, std::string* error = nullptr);
    ~ChangeCounter();
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    std::uint64_t load() const;
    // Adds one; answers the value before.
    std::uint64_t bump();
    // For a count that also goes down (the live pages); answers the value before.
    std::uint64_t add(std::int64_t delta);
    void reset();

    // The mapped count (little-endian 64 bits, 8-byte aligned), for readers
    // in page script. Mapped for the life of the process.
    void* address() const { return word_; }

private:
    explicit ChangeCounter(void* mapping) : word_(static_cast<std::uint64_t*>(mapping)) {}
    std::uint64_t* word_;
};

// Where the counter of the store at `store` lives.
std::filesystem::path counter_path(const std::filesystem::path& store);

// Where the count of the program's live web pages lives: a page alone has
// no other window to tell of its changes. The program zeroes it before its
// first page; a web process that dies leaves it too high, which only costs
// messages nobody needed.
std::filesystem::path page_count_path(const std::filesystem::path& store);

}  // namespace qs::localstore
