#pragma once
// Thin owners of SQLite handles. Every failure comes back as the text the
// front end is shown after a command's prefix: SQLite's own message, or one of
// the few conversion texts of our own ("Invalid column type ...").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sqlite3.h>

#include "platform/result.h"

namespace qs::store::sql {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One use of a prepared statement. A statement prepared for this use alone is
// finalised with it; a cached one is reset and unbound, so it never stays in
// the middle of a read (which would keep a read transaction open).
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* cached) : db_(db), raw_(cached) {}
    Statement(sqlite3* db, StatementHandle owned) : db_(db), owned_(std::move(owned)), raw_(owned_.get()) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Reports "Wrong number of parameters ..." when the statement needs a
    // different count than the caller is about to bind.
    Result<void> expect_parameters(int given) const;

    Result<void> bind(int index, const std::string& value);
    Result<void> bind(int index, std::int64_t value);
    Result<void> bind(int index, std::uint64_t value);
    Result<void> bind(int index, double value);
    Result<void> bind(int index, const std::optional<std::int64_t>& value);
    Result<void> bind(int index, const std::optional<std::string>& value);

    // true while a row is ready, false once the statement is done.
    Result<bool> step();
    // Runs a statement that answers no rows (or whose rows are of no interest).
    Result<void> run();

    // Column readers; `null_text` is what a NULL reads as for the few text
    // columns that tolerate it (nullptr: NULL is an error).
    Result<std::string> text(int index, const char* null_text = nullptr) const;
    Result<std::int64_t> i64(int index) const;
    Result<std::uint64_t> u64(int index) const;
    Result<double> f64(int index) const;
    Result<std::optional<std::int64_t>> optional_i64(int index) const;
    Result<std::optional<std::string>> optional_text(int index) const;

private:
    Error invalid_column_type(int index) const;
    Error last_error() const;

    sqlite3* db_;
    StatementHandle owned_;
    sqlite3_stmt* raw_;
};

// An open connection with its cache of reusable statements. The cache is
// declared after the handle so it is finalised first.
class Connection {
public:
    static Result<std::unique_ptr<Connection>> open(const std::string& path, int flags);

    // A statement kept for reuse on this connection.
    Result<Statement> cached(std::string_view sql);
    // A statement prepared for one use.
    Result<Statement> prepare(std::string_view sql);
    // One or more statements with no parameters, run in order.
    Result<void> execute_batch(const std::string& sql);

    sqlite3* raw() const { return db_.get(); }

private:
    explicit Connection(ConnectionHandle db) : db_(std::move(db)) {}

    ConnectionHandle db_;
    std::unordered_map<std::string, StatementHandle> cache_;
};

// BEGIN in `begin`, ROLLBACK on destruction unless committed.
class Transaction {
public:
    static Result<Transaction> begin(Connection& connection);
    Transaction(Transaction&& other) noexcept : connection_(other.connection_) { other.connection_ = nullptr; }
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    Result<void> commit();

private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    Connection* connection_;
};

}  // namespace qs::store::sql
