/*
 * Stores string pairs in one SQLite table that several processes open at once, and caches values
 * and the key list in memory. A read first compares a change count with the one the caches were
 * filled under, drops them if it moved, then answers from memory or a prepared statement. Writes
 * go through one transaction helper that takes the write lock, refreshes, commits and only then
 * bumps the shared counter; the calling method patches the caches afterwards. Pointers into the
 * caches last only until the next call that changes them.
 */
#include "local_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>

#include "change_counter.h"

namespace qs::localstore {

// Code units go to disk as they are in memory; a big-endian build would
// read every stored string back byte-swapped.
static_assert(std::endian::native == std::endian::little, "stored strings are UTF-16LE");

namespace {

// The table keeps its implicit rowid, which gives the keys their insertion order. A BLOB column
// stores what it is given without conversion, so a value's type on disk tells how it was encoded.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS items (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)";

bool is_ascii(TextView text) {
    // An OR over all units vectorises; stopping early would not.
    char16_t any = 0;
    // Units below 0x80 cannot set a higher bit between them: 0x61 | 0x7A is 0x7B, still ASCII,
    // while a single 0xE9 pushes the result past the limit. Empty text counts as ASCII.
    for (char16_t unit : text) any |= unit;
    return any < 0x80;
}

// Resets a prepared statement when its use ends, so no read transaction
// stays open between calls.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        // Clearing the bindings matters too: they point at the caller's memory, which may be gone
        // before the statement is used again.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // Keys always go through here, even ASCII ones, because SQLite treats a text and a blob as
    // different values and a key must match its earlier bytes. The text is not copied, so it must
    // outlive the step.
    int bind(int index, TextView text) {
        // A non-null pointer keeps the empty string a blob, not NULL.
        static const char16_t empty = 0;
        const void* data = text.empty() ? &empty : text.data();
        return sqlite3_bind_blob64(statement_, index, data, text.size() * sizeof(char16_t), SQLITE_STATIC);
    }
    // Half the bytes for ASCII, which most stored JSON is. `scratch` must
    // outlive the step.
    int bind_value(int index, TextView text, std::string& scratch) {
        if (!is_ascii(text)) return bind(index, text);
        scratch.resize(text.size());
        std::transform(text.begin(), text.end(), scratch.begin(), [](char16_t unit) { return char(unit); });
        return sqlite3_bind_text64(statement_, index, scratch.data(), scratch.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int step() { return sqlite3_step(statement_); }
    Text column(int index) const {
        if (sqlite3_column_type(statement_, index) == SQLITE_TEXT) {
            // Text was written only for ASCII, so widening each byte to one unit restores the
            // value. The pointer is fetched before the size because fetching it may convert the
            // column and change its length.
            auto* data = reinterpret_cast<const unsigned char*>(sqlite3_column_text(statement_, index));
            auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
            return data ? Text(data, data + bytes) : Text();
        }
        auto* data = static_cast<const char16_t*>(sqlite3_column_blob(statement_, index));
        auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
        // The size is in bytes, so 6 bytes make 3 units. SQLite gives a null pointer for an empty
        // blob, which becomes an empty string here.
        return data ? Text(data, bytes / sizeof(char16_t)) : Text();
    }
    std::int64_t integer(int index) const { return sqlite3_column_int64(statement_, index); }
    // Ask this before text_bytes(): reading a blob as text converts it, and its type can no longer
    // be relied on.
    bool is_text(int index) const { return sqlite3_column_type(statement_, index) == SQLITE_TEXT; }
    // Valid until the next step or reset; SQLite ends it with a NUL.
    std::string_view text_bytes(int index) const {
        auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
        auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
        return data ? std::string_view(data, bytes) : std::string_view("", 0);
    }

private:
    sqlite3_stmt* statement_;
};

// Keeps the WAL bounded when the program's checkpoints do not keep up.
int checkpoint_past_ceiling(void*, sqlite3* db, const char* schema, int pages) {
    // SQLite calls this after a commit with the number of pages now in the WAL. The checkpoint's
    // result is dropped and OK returned, since an error from the hook would make a write that is
    // already committed look failed.
    if (pages > kWalCeilingPages) sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

}  // namespace

struct LocalStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* erase_all = nullptr;
    sqlite3_stmt* any = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* data_version = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        // Slots that prepare() did not reach are still null, which sqlite3_finalize ignores.
        for (auto* s : {get, exists, upsert, erase, erase_all, any, keys, data_version, begin, commit, rollback})
            sqlite3_finalize(s);
    }
};

LocalStore::LocalStore(sqlite3* db) : db_(db), statements_(std::make_unique<Statements>()) {}

LocalStore::~LocalStore() {
    // Statements go first: with some still open, sqlite3_close_v2 would leave the connection alive
    // until they were finalized.
    statements_.reset();
    sqlite3_close_v2(db_);
}

Outcome<std::unique_ptr<LocalStore>> LocalStore::open(const std::filesystem::path& path, StoreOptions options) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands out a connection even
    // when opening fails; it holds the error message and still has to be closed.
    std::unique_ptr<LocalStore> store(new LocalStore(raw));
    if (rc != SQLITE_OK) return store->failure(rc);
    sqlite3_extended_result_codes(raw, 1);
    // Several web processes hold the file at once; a writer waits for another.
    sqlite3_busy_timeout(raw, 5000);
    // A new file frees pages back to the file system on request (see
    // Checkpointer); the setting must come before the first table.
    std::string setup = "PRAGMA auto_vacuum=INCREMENTAL; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    if (options.max_page_count) setup += "PRAGMA max_page_count=" + std::to_string(*options.max_page_count) + ";";
    if (options.checkpoints_elsewhere) {
        // A WAL that was once large is cut back when it starts over.
        setup += "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=" +
                 std::to_string(std::int64_t(kWalCeilingPages) * 4096) + ";";
    }
    setup += kSchema;
    if (rc = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return store->failure(rc);
    // The hook must be set after the setup ran: wal_autocheckpoint uses the same single hook slot
    // and would remove it.
    if (options.checkpoints_elsewhere) sqlite3_wal_hook(raw, checkpoint_past_ceiling, nullptr);
    // Compiling the statements needs the items table, so the schema has to be in place by now.
    if (auto prepared = store->prepare(); !prepared) return prepared.error();
    // Without the counter every read asks SQLite instead: slower, as correct.
    store->counter_ = ChangeCounter::open(counter_path(path));
    return store;
}

Outcome<void> LocalStore::prepare() {
    auto& s = *statements_;
    const std::pair<sqlite3_stmt**, const char*> table[] = {
        {&s.get, "SELECT value FROM items WHERE key = ?1"},
        {&s.exists, "SELECT 1 FROM items WHERE key = ?1"},
        // An update in place keeps the row id, so a key keeps its place in key(i).
        {&s.upsert, "INSERT INTO items (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&s.erase, "DELETE FROM items WHERE key = ?1"},
        {&s.erase_all, "DELETE FROM items"},
        {&s.any, "SELECT 1 FROM items LIMIT 1"},
        {&s.keys, "SELECT key FROM items ORDER BY rowid"},
        {&s.data_version, "PRAGMA data_version"},
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
    };
    for (auto [slot, sql] : table) {
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr); rc != SQLITE_OK)
            return failure(rc);
    }
    return {};
}

StoreError LocalStore::failure(int code) const {
    // The message belongs to the connection's latest call, so build the error before making
    // another one. Without a connection, the code's general text is used.
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // The low byte is the primary code: 1034, a failed fsync, becomes 10, the plain I/O error.
    return StoreError{(code & 0xff) == SQLITE_FULL, message ? message : sqlite3_errstr(code), code & 0xff};
}

// Leaves counted_ and data_version_ alone; the caller sets them to match what it knows about the
// emptied caches.
void LocalStore::drop_caches() {
    values_.clear();
    cached_units_ = 0;
    uncached_.reset();
    keys_.reset();
}

namespace {
// A key cached as absent still costs its own length: a 5-unit key counts 5, or 105 with a 100-unit
// value.
std::size_t units_of(TextView key, const std::optional<Text>& value) { return key.size() + (value ? value->size() : 0); }
}  // namespace

std::optional<Text>* LocalStore::cache_value(TextView key, std::optional<Text> value) {
    // The old entry goes first, so that its units are not counted twice when a value is replaced.
    uncache_value(key);
    const std::size_t units = units_of(key, value);
    if (units > kCacheBudgetUnits) {
        // A value too large for the whole budget gets a single slot outside the map. Lookups do
        // not search it, so the next read of that key asks SQLite again.
        uncached_ = std::move(value);
        return &uncached_;
    }
    // The map is emptied as a whole instead of evicting single entries. With a budget of 1000 and
    // 900 units held, a 200-unit value clears everything and leaves 200 counted.
    if (cached_units_ + units > kCacheBudgetUnits) {
        values_.clear();
        cached_units_ = 0;
    }
    cached_units_ += units;
    return &values_.emplace(Text(key), std::move(value)).first->second;
}

// Moves the old value out without copying it. The slot must be the one read_value() gave for this
// key; its address tells whether it lies in the map or in uncached_.
std::optional<Text> LocalStore::take_value(TextView key, std::optional<Text>& slot) {
    std::optional<Text> taken = std::move(slot);
    if (&slot == &uncached_) {
        uncached_.reset();
        return taken;
    }
    if (auto hit = values_.find(key); hit != values_.end()) {
        // Measured from the taken value, because the moved-from entry no longer has its old
        // length.
        cached_units_ -= units_of(key, taken);
        values_.erase(hit);
    }
    return taken;
}

void LocalStore::uncache_value(TextView key) {
    auto hit = values_.find(key);
    if (hit == values_.end()) return;
    cached_units_ -= units_of(hit->first, hit->second);
    values_.erase(hit);
}

Outcome<void> LocalStore::refresh_by_data_version() {
    Use use(statements_->data_version);
    int rc = use.step();
    if (rc != SQLITE_ROW) return failure(rc);
    std::int64_t version = use.integer(0);
    // SQLite changes this number when another connection commits, not for this one's own writes.
    // That is why the writing methods patch the caches themselves.
    if (version != data_version_) {
        drop_caches();
        data_version_ = version;
    }
    return {};
}

Outcome<void> LocalStore::refresh_for_read() {
    // With the counter, a read answered from the caches needs no SQLite call at all.
    if (!counter_) return refresh_by_data_version();
    // Read before anything is fetched, so whatever is fetched next is at
    // least as new as this count.
    std::uint64_t count = counter_->load();
    if (count != counted_) {
        drop_caches();
        counted_ = count;
    }
    return {};
}

// Does not check freshness: callers refresh first. A missing key is cached as an empty optional,
// so asking for it again costs no query.
Outcome<std::optional<Text>*> LocalStore::read_value(TextView key) {
    if (auto hit = values_.find(key); hit != values_.end()) return &hit->second;
    Use use(statements_->get);
    use.bind(1, key);
    int rc = use.step();
    std::optional<Text> value;
    if (rc == SQLITE_ROW)
        value = use.column(0);
    else if (rc != SQLITE_DONE)
        return failure(rc);
    return cache_value(key, std::move(value));
}

Outcome<std::vector<Text>*> LocalStore::cached_keys() {
    if (!keys_) {
        std::vector<Text> keys;
        Use use(statements_->keys);
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) keys.push_back(use.column(0));
        if (rc != SQLITE_DONE) return failure(rc);
        // Stored only once the whole list was read, so an error halfway leaves no partial list
        // behind.
        keys_ = std::move(keys);
    }
    return &*keys_;
}

// Null means the key does not exist, which is not an error. The pointer leads into the cache;
// get() copies the text for callers that need to keep it.
Outcome<const Text*> LocalStore::find(TextView key) {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    auto value = read_value(key);
    if (!value) return value.error();
    auto& slot = *value.value();
    return slot ? &*slot : nullptr;
}

// Calls the sink once on success and not at all on error. The view is valid only during that call,
// and the sink must not call back into the store, which could reset the statement or drop the
// cached value it is reading. Values fetched here are not added to the cache.
Outcome<void> LocalStore::read_for_page(TextView key, const std::function<void(const ValueView&)>& sink) {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    if (auto hit = values_.find(key); hit != values_.end()) {
        sink(hit->second ? ValueView{true, &*hit->second, {}} : ValueView{});
        return {};
    }
    Use use(statements_->get);
    use.bind(1, key);
    int rc = use.step();
    if (rc == SQLITE_DONE) {
        sink(ValueView{});
        return {};
    }
    if (rc != SQLITE_ROW) return failure(rc);
    if (use.is_text(0)) {
        // ASCII text is passed on as SQLite's own bytes, without widening or copying it.
        sink(ValueView{true, nullptr, use.text_bytes(0)});
    } else {
        const Text wide = use.column(0);
        sink(ValueView{true, &wide, {}});
    }
    return {};
}

Outcome<std::optional<Text>> LocalStore::get(TextView key) {
    auto value = find(key);
    if (!value) return value.error();
    return value.value() ? std::optional<Text>(*value.value()) : std::nullopt;
}

Outcome<bool> LocalStore::contains(TextView key) {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    if (auto hit = values_.find(key); hit != values_.end()) return hit->second.has_value();
    // Only the row's existence is asked for, so a large value is not loaded, and the answer is not
    // cached.
    Use use(statements_->exists);
    use.bind(1, key);
    int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(rc);
    return rc == SQLITE_ROW;
}

template <class Write>
Outcome<Change> LocalStore::in_write_transaction(Write&& write) {
    // Takes an error that is already built, since the rollback would replace the connection's
    // message. The caches go because the write may have moved values out of them, and the unknown
    // count makes the next read check again.
    auto abandon = [this](StoreError error) -> Outcome<Change> {
        // Some errors (a full disk among them) already rolled back.
        if (!sqlite3_get_autocommit(db_)) Use(statements_->rollback).step();
        drop_caches();
        counted_ = kUnknown;
        return error;
    };
    // BEGIN IMMEDIATE takes the write lock up front, so what the callback reads cannot be changed
    // by another process before it writes.
    if (int rc = Use(statements_->begin).step(); rc != SQLITE_DONE) return abandon(failure(rc));
    // Holding the write lock, SQLite knows of every commit; the counter may
    // still lag one that has not been bumped yet, so it is not asked here.
    if (auto fresh = refresh_by_data_version(); !fresh) return abandon(fresh.error());
    // The caches now hold everything counted so far.
    std::uint64_t count_at_start = counter_ ? counter_->load() : kUnknown;
    Outcome<Change> change = write();
    if (!change) return abandon(change.error());
    if (int rc = Use(statements_->commit).step(); rc != SQLITE_DONE) return abandon(failure(rc));
    if (counter_ && change.value().changed) {
        // Only now, with the commit in the WAL, may readers hear of it.
        std::uint64_t before = counter_->bump();
        // bump() is taken to return the count before it: if the transaction started at 7 and gets
        // 7, the caches stay good at 8. Getting 8 means another process bumped in between, and the
        // next read drops them.
        change.value().counted_after = before;
        // Another bump in between may stand for a commit the caches lack.
        counted_ = before == count_at_start ? before + 1 : kUnknown;
    }
    return change;
}

Outcome<Change> LocalStore::set(TextView key, TextView value) {
    auto swapped = compare_and_set(key, std::nullopt, value, /*compare=*/false);
    if (!swapped) return swapped.error();
    return std::move(swapped.value().change);
}

Outcome<LocalStore::Swap> LocalStore::compare_and_set(TextView key, std::optional<TextView> expected, TextView value) {
    return compare_and_set(key, expected, value, /*compare=*/true);
}

Outcome<LocalStore::Swap> LocalStore::compare_and_set(TextView key, std::optional<TextView> expected, TextView value,
                                                      bool compare) {
    // Kept beside the Change, because a failed comparison and an identical value both come back as
    // unchanged.
    bool matched = true;
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        auto old = read_value(key);
        if (!old) return old.error();
        auto& slot = *old.value();
        // An empty expected value means the key must be absent. Texts are compared only when both
        // sides have one.
        if (compare && (slot.has_value() != expected.has_value() || (slot && *slot != *expected))) {
            matched = false;
            return Change{};
        }
        // Writing the same value again changes nothing, so the counter is not bumped and other
        // processes keep their caches.
        if (slot && *slot == value) return Change{};
        Use use(statements_->upsert);
        use.bind(1, key);
        use.bind_value(2, value, scratch_);
        if (int rc = use.step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, take_value(key, slot), std::nullopt};
    });
    // The caches take the new value only after the commit, so a rolled-back write cannot be read
    // from them.
    if (done && done.value().changed) {
        // No old value means the key is new. Its row comes last in rowid order, so appending it
        // keeps the list as SQLite would return it.
        if (keys_ && !done.value().old_value) keys_->emplace_back(key);
        cache_value(key, std::optional<Text>(std::in_place, value));
    }
    // A large value's narrowed copy is not kept past its write.
    if (scratch_.capacity() > 64 * 1024) std::string().swap(scratch_);
    if (!done) return done.error();
    return Swap{matched, std::move(done.value())};
}

Outcome<Change> LocalStore::remove(TextView key) {
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        auto old = read_value(key);
        if (!old) return old.error();
        auto& slot = *old.value();
        // Removing a missing key reports no change and leaves the counter alone.
        if (!slot) return Change{};
        Use use(statements_->erase);
        use.bind(1, key);
        if (int rc = use.step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, take_value(key, slot), std::nullopt};
    });
    if (done && done.value().changed) {
        if (keys_) std::erase(*keys_, key);
        // Not kept as absent: a removed key is seldom read again.
        uncache_value(key);
    }
    return done;
}

Outcome<Change> LocalStore::clear() {
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        // Looks for one row first, so clearing an empty store reports no change.
        Use any(statements_->any);
        int rc = any.step();
        if (rc == SQLITE_DONE) return Change{};
        if (rc != SQLITE_ROW) return failure(rc);
        if (rc = Use(statements_->erase_all).step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, std::nullopt, std::nullopt};
    });
    if (done && done.value().changed) {
        values_.clear();
        cached_units_ = 0;
        // An empty list, not an unset one: the store is known to have no keys, so length() can
        // answer 0 without a query.
        keys_ = std::vector<Text>();
    }
    return done;
}

// All rows share one transaction, so an error partway stores none of them. A repeated key keeps
// its last value, but each row counts: a=1 then a=2 leaves a=2 and returns 2.
Outcome<std::uint64_t> LocalStore::import_rows(const RowSource& next) {
    std::uint64_t written = 0;
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        Text key, value;
        while (next(key, value)) {
            Use use(statements_->upsert);
            use.bind(1, key);
            use.bind_value(2, value, scratch_);
            if (int rc = use.step(); rc != SQLITE_DONE) return failure(rc);
            ++written;
        }
        return Change{written > 0, std::nullopt, std::nullopt};
    });
    // The imported rows were not put in the caches, so these are dropped after a success as well.
    drop_caches();
    counted_ = kUnknown;
    std::string().swap(scratch_);
    if (!done) return done.error();
    return written;
}

Outcome<std::optional<Text>> LocalStore::key(std::uint64_t index) {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    auto keys = cached_keys();
    if (!keys) return keys.error();
    auto& list = *keys.value();
    // An index past the end is an empty answer, not an error: with 3 keys, index 3 gives none.
    if (index >= list.size()) return std::optional<Text>();
    return std::optional<Text>(list[index]);
}

Outcome<std::uint64_t> LocalStore::length() {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    // Counts the cached list, so a loop over length() and key(i) reads the keys from SQLite once
    // as long as nothing changes.
    auto keys = cached_keys();
    if (!keys) return keys.error();
    return static_cast<std::uint64_t>(keys.value()->size());
}

Outcome<std::vector<Text>> LocalStore::keys() {
    if (auto fresh = refresh_for_read(); !fresh) return fresh.error();
    auto keys = cached_keys();
    if (!keys) return keys.error();
    // Returns a copy, which later writes do not alter.
    return *keys.value();
}

}  // namespace qs::localstore
