#pragma once
// The program's own local storage: one SQLite table of key/value pairs that
// every window's web process opens. Keys and values are JavaScript strings
// kept as their UTF-16 code units, so lone surrogates and NUL survive.
//
// Every write commits before it returns (WAL, synchronous NORMAL: a crash of
// the program loses nothing that was answered). Each connection caches what
// it read and drops the cache as soon as another connection has committed,
// so a write in one window is seen by the next read in any other: reads
// learn of commits from the shared ChangeCounter, writes (which must never
// act on a stale old value) from SQLite itself under the write lock.
//
// Values made only of ASCII are kept as TEXT, one byte a unit; any other
// value as a BLOB of its UTF-16LE code units. Keys are always UTF-16LE.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qs::localstore {

using Text = std::u16string;
using TextView = std::u16string_view;

class ChangeCounter;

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
    // The shared counter just before this write's own bump: a reader whose
    // cache was current at that count may take the write in and move on to
    // the next count. None when nothing was written or there is no counter.
    std::optional<std::uint64_t> counted_after;
};

struct StoreOptions {
    // A ceiling on the file, in pages; unset means the disk is the limit.
    // Lets tests reach the disk-full path without filling a disk.
    std::optional<std::uint32_t> max_page_count;
    // The program checkpoints the WAL in the background (see Checkpointer),
    // so a write does not pay for copying the WAL into the file. A ceiling
    // still makes a writer checkpoint itself, so the WAL cannot grow without
    // bound if the program's checkpoints fall behind.
    bool checkpoints_elsewhere = false;
};

// Past this many WAL pages a writer checkpoints even when checkpoints are
// left to the program.
inline constexpr int kWalCeilingPages = 16384;

class LocalStore {
public:
    // Opens the store at `path`, creating the file and its table if missing.
    static Outcome<std::unique_ptr<LocalStore>> open(const std::filesystem::path& path, StoreOptions options = {});
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    Outcome<std::optional<Text>> get(TextView key);
    // The cached value itself (null: absent), valid until the next call on
    // the store; spares a copy of a large value.
    Outcome<const Text*> find(TextView key);
    // The page's read: what `find` answers, but a value not cached yet is
    // read straight from its row and not kept (the page keeps its own copy),
    // and one stored as ASCII text is handed over as those bytes, never
    // widened. `sink` runs once, before this returns, with the value or with
    // nothing for an absent key; what it is given lives only during the call.
    struct ValueView {
        bool found = false;
        const Text* wide = nullptr;    // found and held as UTF-16
        std::string_view ascii;        // found and stored as ASCII text (NUL-terminated)
    };
    Outcome<void> read_for_page(TextView key, const std::function<void(const ValueView&)>& sink);
    Outcome<bool> contains(TextView key);
    // Setting a key to the value it already holds changes nothing.
    Outcome<Change> set(TextView key, TextView value);
    // What a compare-and-set did: `matched` false when the key held something
    // other than the expected value, and then nothing was written.
    struct Swap {
        bool matched = false;
        Change change;
    };
    // Sets `key` to `value` only when it holds `expected` (nullopt: absent),
    // judged under the write lock: no other connection's write can come
    // between the compare and the write. Lets a window merge what it read
    // and write the merge without overwriting a write it never saw.
    Outcome<Swap> compare_and_set(TextView key, std::optional<TextView> expected, TextView value);
    Outcome<Change> remove(TextView key);
    // `changed` is false when the store was already empty.
    Outcome<Change> clear();
    // Keys in the order they were first set; key(i) is null past the end.
    Outcome<std::optional<Text>> key(std::uint64_t index);
    Outcome<std::uint64_t> length();
    Outcome<std::vector<Text>> keys();

    // Upserts every row `next` gives (it answers false when it has no more)
    // in one write transaction; answers how many rows were written. For
    // filling a new store, before any page uses it.
    using RowSource = std::function<bool(Text& key, Text& value)>;
    Outcome<std::uint64_t> import_rows(const RowSource& next);

    // The counter this store bumps after each commit, or null without one.
    ChangeCounter* counter() const { return counter_.get(); }

    // Code units of keys and values the value cache holds at most.
    static constexpr std::size_t kCacheBudgetUnits = 2 * 1024 * 1024;
    // Code units of keys and values cached now (tests).
    std::size_t cached_units() const { return cached_units_; }
    std::size_t cached_entries() const { return values_.size(); }

private:
    struct Statements;
    explicit LocalStore(sqlite3* db);
    Outcome<void> prepare();
    // Drops the caches when another connection committed since the last
    // look: by the shared counter when there is one.
    Outcome<void> refresh_for_read();
    // By SQLite's own data version, exact inside a write transaction.
    Outcome<void> refresh_by_data_version();
    void drop_caches();
    Outcome<std::optional<Text>*> read_value(TextView key);
    Outcome<std::vector<Text>*> cached_keys();
    template <class Write>
    Outcome<Change> in_write_transaction(Write&& write);
    Outcome<Swap> compare_and_set(TextView key, std::optional<TextView> expected, TextView value, bool compare);
    StoreError failure(int code) const;

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<ChangeCounter> counter_;
    std::int64_t data_version_ = -1;
    // The counter's value the caches are current for; kUnknown forces a drop.
    static constexpr std::uint64_t kUnknown = ~std::uint64_t(0);
    std::uint64_t counted_ = kUnknown;
    // Lets the cache be searched with a view, without making a key.
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(TextView text) const { return std::hash<TextView>{}(text); }
    };
    // nullopt: known to be absent. At most kCacheBudgetUnits code units of
    // keys and values: a key removed leaves it, and past the budget it starts
    // over, so keys written and removed by the thousand (a document's update
    // log) and every large value ever written are not all kept.
    std::unordered_map<Text, std::optional<Text>, ViewHash, std::equal_to<>> values_;
    std::size_t cached_units_ = 0;
    // A value read for a write but too large to cache, valid until the next call.
    std::optional<Text> uncached_;
    std::optional<Text>* cache_value(TextView key, std::optional<Text> value);
    void uncache_value(TextView key);
    // Moves a value read for a write out of the cache (or out of uncached_).
    std::optional<Text> take_value(TextView key, std::optional<Text>& slot);
    // Narrowed ASCII values on their way to SQLite, kept to reuse the memory.
    std::string scratch_;
    std::optional<std::vector<Text>> keys_;
};

}  // namespace qs::localstore
