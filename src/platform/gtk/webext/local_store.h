#pragma once
// The program's own local storage: one SQLite table of key/value pairs that
// every window's web process opens. Keys and values are JavaScript strings
// kept as their UTF-16 code units, so lone surrogates and NUL survive.
//
// Every write commits before it returns (WAL, synchronous NORMAL: a crash of
// the program loses nothing that was answered). Each connection caches what
// it read and drops the cache as soon as another connection has committed,
// so a write in one window is seen by the next read in any other.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qs::localstore {

using Text = std::u16string;

struct StoreError {
    // The disk (or the file's size ceiling) is full: the page sees a QuotaExceededError.
    bool disk_full = false;
    std::string message;
    // SQLite's primary result code.
    int code = 0;
};

// A value or a StoreError.
template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(StoreError error) : state_(std::in_place_index<1>, std::move(error)) {}
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const StoreError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, StoreError> state_;
};

template <>
class Outcome<void> {
public:
    Outcome() = default;
    Outcome(StoreError error) : error_(std::move(error)) {}
    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const StoreError& error() const { return *error_; }

private:
    std::optional<StoreError> error_;
};

// What a write did, for the `storage` event of the other windows.
struct Change {
    bool changed = false;
    std::optional<Text> old_value;
};

struct StoreOptions {
    // A ceiling on the file, in pages; unset means the disk is the limit.
    // Lets tests reach the disk-full path without filling a disk.
    std::optional<std::uint32_t> max_page_count;
};

class LocalStore {
public:
    // Opens the store at `path`, creating the file and its table if missing.
    static Outcome<std::unique_ptr<LocalStore>> open(const std::filesystem::path& path, StoreOptions options = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    Outcome<std::optional<Text>> get(const Text& key);
    Outcome<bool> contains(const Text& key);
    // Setting a key to the value it already holds changes nothing.
    Outcome<Change> set(const Text& key, const Text& value);
    Outcome<Change> remove(const Text& key);
    // `changed` is false when the store was already empty.
    Outcome<Change> clear();
    // Keys in the order they were first set; key(i) is null past the end.
    Outcome<std::optional<Text>> key(std::uint64_t index);
    Outcome<std::uint64_t> length();
    Outcome<std::vector<Text>> keys();

private:
    struct Statements;
    explicit LocalStore(sqlite3* db);
    Outcome<void> prepare();
    // Drops the caches when another connection committed since the last look.
    Outcome<void> refresh();
    Outcome<std::optional<Text>> read_value(const Text& key);
    Outcome<std::vector<Text>*> cached_keys();
    template <class Write>
    Outcome<Change> in_write_transaction(Write&& write);
    StoreError failure(int code) const;

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    std::int64_t data_version_ = -1;
    // nullopt: known to be absent.
    std::unordered_map<Text, std::optional<Text>> values_;
    std::optional<std::vector<Text>> keys_;
};

}  // namespace qs::localstore
