#include "local_store.h"

#include <sqlite3.h>

#include <bit>

namespace qs::localstore {

// Code units go to disk as they are in memory; a big-endian build would
// read every stored string back byte-swapped.
static_assert(std::endian::native == std::endian::little, "stored strings are UTF-16LE");

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS items (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)";

// Resets a prepared statement when its use ends, so no read transaction
// stays open between calls.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    int bind(int index, const Text& text) {
        // A non-null pointer keeps the empty string a blob, not NULL.
        static const char16_t empty = 0;
        const void* data = text.empty() ? &empty : text.data();
        return sqlite3_bind_blob64(statement_, index, data, text.size() * sizeof(char16_t), SQLITE_STATIC);
    }
    int step() { return sqlite3_step(statement_); }
    Text column(int index) const {
        auto* data = static_cast<const char16_t*>(sqlite3_column_blob(statement_, index));
        auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
        return data ? Text(data, bytes / sizeof(char16_t)) : Text();
    }
    std::int64_t integer(int index) const { return sqlite3_column_int64(statement_, index); }

private:
    sqlite3_stmt* statement_;
};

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
        for (auto* s : {get, exists, upsert, erase, erase_all, any, keys, data_version, begin, commit, rollback})
            sqlite3_finalize(s);
    }
};

LocalStore::LocalStore(sqlite3* db) : db_(db), statements_(std::make_unique<Statements>()) {}

LocalStore::~LocalStore() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

Outcome<std::unique_ptr<LocalStore>> LocalStore::open(const std::filesystem::path& path, StoreOptions options) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<LocalStore> store(new LocalStore(raw));
    if (rc != SQLITE_OK) return store->failure(rc);
    sqlite3_extended_result_codes(raw, 1);
    // Several web processes hold the file at once; a writer waits for another.
    sqlite3_busy_timeout(raw, 5000);
    std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    if (options.max_page_count) setup += "PRAGMA max_page_count=" + std::to_string(*options.max_page_count) + ";";
    setup += kSchema;
    if (rc = sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return store->failure(rc);
    if (auto prepared = store->prepare(); !prepared) return prepared.error();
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
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return StoreError{(code & 0xff) == SQLITE_FULL, message ? message : sqlite3_errstr(code), code & 0xff};
}

Outcome<void> LocalStore::refresh() {
    Use use(statements_->data_version);
    int rc = use.step();
    if (rc != SQLITE_ROW) return failure(rc);
    std::int64_t version = use.integer(0);
    if (version != data_version_) {
        values_.clear();
        keys_.reset();
        data_version_ = version;
    }
    return {};
}

Outcome<std::optional<Text>> LocalStore::read_value(const Text& key) {
    if (auto hit = values_.find(key); hit != values_.end()) return hit->second;
    Use use(statements_->get);
    use.bind(1, key);
    int rc = use.step();
    std::optional<Text> value;
    if (rc == SQLITE_ROW)
        value = use.column(0);
    else if (rc != SQLITE_DONE)
        return failure(rc);
    values_.emplace(key, value);
    return value;
}

Outcome<std::vector<Text>*> LocalStore::cached_keys() {
    if (!keys_) {
        std::vector<Text> keys;
        Use use(statements_->keys);
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) keys.push_back(use.column(0));
        if (rc != SQLITE_DONE) return failure(rc);
        keys_ = std::move(keys);
    }
    return &*keys_;
}

Outcome<std::optional<Text>> LocalStore::get(const Text& key) {
    if (auto fresh = refresh(); !fresh) return fresh.error();
    return read_value(key);
}

Outcome<bool> LocalStore::contains(const Text& key) {
    if (auto fresh = refresh(); !fresh) return fresh.error();
    if (auto hit = values_.find(key); hit != values_.end()) return hit->second.has_value();
    Use use(statements_->exists);
    use.bind(1, key);
    int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(rc);
    return rc == SQLITE_ROW;
}

template <class Write>
Outcome<Change> LocalStore::in_write_transaction(Write&& write) {
    auto abandon = [this](StoreError error) -> Outcome<Change> {
        // Some errors (a full disk among them) already rolled back.
        if (!sqlite3_get_autocommit(db_)) Use(statements_->rollback).step();
        values_.clear();
        keys_.reset();
        return error;
    };
    if (int rc = Use(statements_->begin).step(); rc != SQLITE_DONE) return abandon(failure(rc));
    // Holding the write lock, the caches can be trusted (or are dropped now).
    if (auto fresh = refresh(); !fresh) return abandon(fresh.error());
    Outcome<Change> change = write();
    if (!change) return abandon(change.error());
    if (int rc = Use(statements_->commit).step(); rc != SQLITE_DONE) return abandon(failure(rc));
    return change;
}

Outcome<Change> LocalStore::set(const Text& key, const Text& value) {
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        auto old = read_value(key);
        if (!old) return old.error();
        if (old.value() == value) return Change{};
        Use use(statements_->upsert);
        use.bind(1, key);
        use.bind(2, value);
        if (int rc = use.step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, std::move(old.value())};
    });
    if (done && done.value().changed) {
        if (keys_ && !done.value().old_value) keys_->push_back(key);
        values_[key] = value;
    }
    return done;
}

Outcome<Change> LocalStore::remove(const Text& key) {
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        auto old = read_value(key);
        if (!old) return old.error();
        if (!old.value()) return Change{};
        Use use(statements_->erase);
        use.bind(1, key);
        if (int rc = use.step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, std::move(old.value())};
    });
    if (done && done.value().changed) {
        if (keys_) std::erase(*keys_, key);
        values_[key] = std::nullopt;
    }
    return done;
}

Outcome<Change> LocalStore::clear() {
    auto done = in_write_transaction([&]() -> Outcome<Change> {
        Use any(statements_->any);
        int rc = any.step();
        if (rc == SQLITE_DONE) return Change{};
        if (rc != SQLITE_ROW) return failure(rc);
        if (rc = Use(statements_->erase_all).step(); rc != SQLITE_DONE) return failure(rc);
        return Change{true, std::nullopt};
    });
    if (done && done.value().changed) {
        values_.clear();
        keys_ = std::vector<Text>();
    }
    return done;
}

Outcome<std::optional<Text>> LocalStore::key(std::uint64_t index) {
    if (auto fresh = refresh(); !fresh) return fresh.error();
    auto keys = cached_keys();
    if (!keys) return keys.error();
    auto& list = *keys.value();
    if (index >= list.size()) return std::optional<Text>();
    return std::optional<Text>(list[index]);
}

Outcome<std::uint64_t> LocalStore::length() {
    if (auto fresh = refresh(); !fresh) return fresh.error();
    auto keys = cached_keys();
    if (!keys) return keys.error();
    return static_cast<std::uint64_t>(keys.value()->size());
}

Outcome<std::vector<Text>> LocalStore::keys() {
    if (auto fresh = refresh(); !fresh) return fresh.error();
    auto keys = cached_keys();
    if (!keys) return keys.error();
    return *keys.value();
}

}  // namespace qs::localstore
