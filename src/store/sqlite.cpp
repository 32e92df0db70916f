/*
 * Wraps SQLite handles so that scope releases them and failures come back as text results. A
 * Connection hands out Statement objects that either borrow from its cache or own a freshly
 * compiled statement; the caller binds parameters from index 1, steps, and reads columns from
 * index 0 while step answers true. Statements hold the raw connection pointer for error texts and
 * a Transaction points at its Connection, so the Connection must outlive both.
 */
#include "store/sqlite.h"

#include <limits>

namespace qs::store::sql {

namespace {

const char* type_name(int type) {
    switch (type) {
        case SQLITE_NULL: return "Null";
        case SQLITE_INTEGER: return "Integer";
        case SQLITE_FLOAT: return "Real";
        case SQLITE_TEXT: return "Text";
        default: return "Blob";
    }
}

}  // namespace

// ---- Statement ----------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), owned_(std::move(other.owned_)), raw_(other.raw_) {
    // The moved-from object must let go of the pointer: with owned_ now empty it would look like a
    // cached use, and its destructor would reset the statement the new object is working with.
    other.raw_ = nullptr;
}

Statement::~Statement() {
    // A raw pointer without an owner marks a borrowed, cached statement. Resetting alone keeps the
    // bound values, so they are cleared too; otherwise a parameter left unbound in the next use
    // would silently carry the old value. An owned statement is finalised by owned_ instead.
    if (raw_ != nullptr && !owned_) {
        sqlite3_reset(raw_);
        sqlite3_clear_bindings(raw_);
    }
}

// SQLite keeps only the message of the latest call on the connection, so this must run straight
// after the call that failed.
Error Statement::last_error() const { return fail(sqlite3_errmsg(db_)); }

Result<void> Statement::expect_parameters(int given) const {
    // SQLite answers the highest parameter index, not the number of distinct markers: a statement
    // using only ?1 and ?3 needs 3.
    const int needed = sqlite3_bind_parameter_count(raw_);
    if (given != needed)
        return fail("Wrong number of parameters passed to query. Got " + std::to_string(given) + ", needed " +
                    std::to_string(needed));
    return {};
}

Result<void> Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before the
    // first step. The explicit length keeps text with embedded NUL bytes whole.
    if (sqlite3_bind_text64(raw_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        return last_error();
    return {};
}

Result<void> Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(raw_, index, value) != SQLITE_OK) return last_error();
    return {};
}

Result<void> Statement::bind(int index, std::uint64_t value) {
    // SQLite integers are signed 64-bit; a larger count has no faithful column value.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return fail("out of range integral type conversion attempted");
    return bind(index, static_cast<std::int64_t>(value));
}

Result<void> Statement::bind(int index, double value) {
    if (sqlite3_bind_double(raw_, index, value) != SQLITE_OK) return last_error();
    return {};
}

Result<void> Statement::bind(int index, const std::optional<std::int64_t>& value) {
    if (!value) {
        if (sqlite3_bind_null(raw_, index) != SQLITE_OK) return last_error();
        return {};
    }
    // The unwrapped value selects the plain integer overload, so error handling stays in one
    // place.
    return bind(index, *value);
}

Result<void> Statement::bind(int index, const std::optional<std::string>& value) {
    if (!value) {
        if (sqlite3_bind_null(raw_, index) != SQLITE_OK) return last_error();
        return {};
    }
    return bind(index, *value);
}

Result<bool> Statement::step() {
    const int rc = sqlite3_step(raw_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return last_error();
}

Result<void> Statement::run() {
    // Rows are stepped over until the statement is done; stopping at the first one would leave it
    // active until it is reset or finalised.
    for (;;) {
        auto row = step();
        if (!row) return fail(row.error());
        if (!row.value()) return {};
    }
}

Error Statement::invalid_column_type(int index) const {
    // The name is null when SQLite runs out of memory, hence the fallback to an empty name in the
    // message.
    const char* name = sqlite3_column_name(raw_, index);
    return fail(std::string("Invalid column type ") + type_name(sqlite3_column_type(raw_, index)) +
                " at index: " + std::to_string(index) + ", name: " + (name ? name : ""));
}

Result<std::string> Statement::text(int index, const char* null_text) const {
    // The type is read before the value because SQLite leaves it undefined after a conversion.
    // Nothing but TEXT is accepted, so an integer 5 is an error here rather than "5".
    const int type = sqlite3_column_type(raw_, index);
    if (type == SQLITE_NULL && null_text != nullptr) return std::string(null_text);
    if (type != SQLITE_TEXT) return invalid_column_type(index);
    // The text is fetched before its byte count, the order SQLite advises, so that the count
    // belongs to the UTF-8 form just returned.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(raw_, index));
    return std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(raw_, index)));
}

Result<std::int64_t> Statement::i64(int index) const {
    // SQLite would convert other types quietly, turning the text "abc" into 0; the check makes
    // that an error instead.
    if (sqlite3_column_type(raw_, index) != SQLITE_INTEGER) return invalid_column_type(index);
    return static_cast<std::int64_t>(sqlite3_column_int64(raw_, index));
}

Result<std::uint64_t> Statement::u64(int index) const {
    auto value = i64(index);
    if (!value) return fail(value.error());
    if (value.value() < 0)
        return fail("Integer " + std::to_string(value.value()) + " out of range at index " + std::to_string(index));
    return static_cast<std::uint64_t>(value.value());
}

Result<double> Statement::f64(int index) const {
    const int type = sqlite3_column_type(raw_, index);
    if (type == SQLITE_FLOAT) return sqlite3_column_double(raw_, index);
    // Whole numbers stored as integers are accepted and widened; beyond 2^53 the result may be
    // rounded.
    if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_column_int64(raw_, index));
    return invalid_column_type(index);
}

Result<std::optional<std::int64_t>> Statement::optional_i64(int index) const {
    if (sqlite3_column_type(raw_, index) == SQLITE_NULL) return std::optional<std::int64_t>{};
    // NULL has been dealt with above, so any other type that is not an integer still fails as it
    // does in i64.
    auto value = i64(index);
    if (!value) return fail(value.error());
    return std::optional<std::int64_t>(value.value());
}

Result<std::optional<std::string>> Statement::optional_text(int index) const {
    if (sqlite3_column_type(raw_, index) == SQLITE_NULL) return std::optional<std::string>{};
    auto value = text(index);
    if (!value) return fail(value.error());
    return std::optional<std::string>(std::move(value.value()));
}

// ---- Connection ---------------------------------------------------------------

Result<std::unique_ptr<Connection>> Connection::open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    ConnectionHandle db(raw);  // closed on every path, also when the open failed
    // A failed open usually still yields a handle holding the detailed message. Without one, as
    // when memory runs out, only the generic text for the code is available.
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Connection>(new Connection(std::move(db)));
}

Result<Statement> Connection::cached(std::string_view sql) {
    // The key is the exact SQL text, so two spellings that differ by a space are compiled and kept
    // separately.
    auto found = cache_.find(std::string(sql));
    if (found == cache_.end()) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            return fail(sqlite3_errmsg(db_.get()));
        }
        found = cache_.emplace(std::string(sql), StatementHandle(raw)).first;
    }
    // Each use of the same SQL shares one underlying statement. Let one use end before starting
    // another, since ending either one resets and unbinds both.
    return Statement(db_.get(), found->second.get());
}

Result<Statement> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed because a string_view need not end in NUL. SQLite compiles just the
    // first statement in the text; execute_batch is the way to run several.
    if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return fail(sqlite3_errmsg(db_.get()));
    }
    return Statement(db_.get(), StatementHandle(raw));
}

Result<void> Connection::execute_batch(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases the buffer. Execution stops at the
        // failing statement, and earlier ones keep their effect unless a surrounding transaction
        // is rolled back.
        std::string text = message ? message : sqlite3_errmsg(db_.get());
        sqlite3_free(message);
        return fail(std::move(text));
    }
    return {};
}

// ---- Transaction ----------------------------------------------------------------

Result<Transaction> Transaction::begin(Connection& connection) {
    // IMMEDIATE takes the write lock up front, so the busy timeout applies at
    // BEGIN rather than half-way through the work.
    auto begun = connection.execute_batch("BEGIN IMMEDIATE");
    // No Transaction exists until BEGIN has succeeded. If one did, a BEGIN refused because a
    // transaction is already open would end in a ROLLBACK of that outer transaction.
    if (!begun) return fail(begun.error());
    return Transaction(connection);
}

Transaction::~Transaction() {
    if (connection_ != nullptr) connection_->execute_batch("ROLLBACK");
}

Result<void> Transaction::commit() {
    auto committed = connection_->execute_batch("COMMIT");
    // The pointer is dropped only on success: a COMMIT that fails because the database is busy
    // leaves the transaction open, and the destructor must still roll it back. Afterwards the
    // pointer is null, so commit must not be called again.
    if (committed) connection_ = nullptr;
    return committed;
}

}  // namespace qs::store::sql
