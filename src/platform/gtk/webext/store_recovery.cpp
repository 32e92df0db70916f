#include "store_recovery.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

namespace qs::localstore {

namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

std::filesystem::path with_suffix(const std::filesystem::path& path, const std::string& suffix) {
    return path.parent_path() / (path.filename().string() + suffix);
}

// The damaged file and its WAL, copied so that reading them (SQLite may
// replay the WAL, and makes a shared-memory file) leaves the kept ones as
// they were. Removed when it goes.
class ReadingCopy {
public:
    explicit ReadingCopy(const std::filesystem::path& damaged) : path_(with_suffix(damaged, ".reading")) {
        remove();
        std::error_code ec;
        std::filesystem::copy_file(damaged, path_, ec);
        ok_ = !ec;
        if (ok_ && std::filesystem::exists(with_suffix(damaged, "-wal"), ec))
            std::filesystem::copy_file(with_suffix(damaged, "-wal"), with_suffix(path_, "-wal"), ec);
    }
    ~ReadingCopy() { remove(); }
    ReadingCopy(const ReadingCopy&) = delete;
    ReadingCopy& operator=(const ReadingCopy&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void remove() {
        std::error_code ec;
        for (const char* part : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(with_suffix(path_, part), ec);
    }

    std::filesystem::path path_;
    bool ok_ = false;
};

// Walks the table's rows by rowid. A seek into a damaged page fails; the
// walk then looks further on for the first rowid that can be reached again,
// doubling its step, and narrows back to where the damage ends.
class RowWalk {
public:
    explicit RowWalk(sqlite3* db) : db_(db), next_(nullptr, sqlite3_finalize), row_(nullptr, sqlite3_finalize) {}

    bool prepare() {
        sqlite3_stmt* next = nullptr;
        sqlite3_stmt* row = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT rowid FROM items WHERE rowid > ?1 ORDER BY rowid LIMIT 1", -1,
                                    &next, nullptr);
        next_.reset(next);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM items WHERE rowid = ?1", -1, &row, nullptr);
        row_.reset(row);
        return rc == SQLITE_OK;
    }

    // The next row read whole, in rowid order; false once there is none.
    bool next(Text& key, Text& value) {
        while (!done_) {
            auto found = first_after(after_);
            if (!found.reached) {
                complete_ = false;
                auto resumed = resume_after(after_);
                if (resumed)
                    after_ = *resumed;
                else
                    done_ = true;  // nothing past the damage can be reached
                continue;
            }
            if (!found.rowid) {
                done_ = true;  // the end of the table
                continue;
            }
            after_ = *found.rowid;
            if (read_row(after_, key, value)) return true;
            complete_ = false;
        }
        return false;
    }

    // Nothing was stepped over so far.
    bool complete() const { return complete_; }

private:
    struct Seek {
        bool reached = false;                // the seek read its pages
        std::optional<sqlite3_int64> rowid;  // the first rowid after, if any
    };

    Seek first_after(sqlite3_int64 after) {
        sqlite3_reset(next_.get());
        sqlite3_bind_int64(next_.get(), 1, after);
        int rc = sqlite3_step(next_.get());
        Seek seek;
        if (rc == SQLITE_DONE) {
            seek.reached = true;
        } else if (rc == SQLITE_ROW) {
            sqlite3_int64 rowid = sqlite3_column_int64(next_.get(), 0);
            // A damaged page can misreport; the walk must always move on.
            seek.reached = rowid > after;
            if (seek.reached) seek.rowid = rowid;
        }
        sqlite3_reset(next_.get());
        return seek;
    }

    // The smallest point past `failed` from which a seek reads again. Rowids
    // span the whole signed range, so distances are taken unsigned.
    std::optional<sqlite3_int64> resume_after(sqlite3_int64 failed) {
        constexpr sqlite3_int64 kLast = std::numeric_limits<sqlite3_int64>::max();
        const auto distance = [](sqlite3_int64 from, sqlite3_int64 to) {
            return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
        };
        const auto plus = [](sqlite3_int64 from, std::uint64_t by) {
            return static_cast<sqlite3_int64>(static_cast<std::uint64_t>(from) + by);
        };
        sqlite3_int64 low = failed, high = failed;
        for (std::uint64_t step = 1;; step = step >> 63 ? ~std::uint64_t(0) : step * 2) {
            high = distance(failed, kLast) < step ? kLast : plus(failed, step);
            if (first_after(high).reached) break;
            if (high == kLast) return std::nullopt;
            low = high;
        }
        while (distance(low, high) > 1) {
            sqlite3_int64 middle = plus(low, distance(low, high) / 2);
            (first_after(middle).reached ? high : low) = middle;
        }
        return high;
    }

    bool read_row(sqlite3_int64 rowid, Text& key, Text& value) {
        sqlite3_stmt* row = row_.get();
        sqlite3_reset(row);
        sqlite3_bind_int64(row, 1, rowid);
        bool read = false;
        if (sqlite3_step(row) == SQLITE_ROW) {
            // As the store writes them: the key UTF-16LE bytes, the value ASCII
            // text or UTF-16LE bytes. Anything else is not one of our rows.
            int key_type = sqlite3_column_type(row, 0), value_type = sqlite3_column_type(row, 1);
            auto key_bytes = static_cast<std::size_t>(sqlite3_column_bytes(row, 0));
            auto value_bytes = static_cast<std::size_t>(sqlite3_column_bytes(row, 1));
            read = key_type == SQLITE_BLOB && key_bytes % 2 == 0 &&
                   (value_type == SQLITE_TEXT || (value_type == SQLITE_BLOB && value_bytes % 2 == 0));
            if (read) {
                auto* key_data = static_cast<const char16_t*>(sqlite3_column_blob(row, 0));
                key = key_data ? Text(key_data, key_bytes / 2) : Text();
                if (value_type == SQLITE_TEXT) {
                    auto* text = sqlite3_column_text(row, 1);
                    value = text ? Text(text, text + value_bytes) : Text();
                } else {
                    auto* wide = static_cast<const char16_t*>(sqlite3_column_blob(row, 1));
                    value = wide ? Text(wide, value_bytes / 2) : Text();
                }
            }
        }
        sqlite3_reset(row);
        return read;
    }

    sqlite3* db_;
    Statement next_;
    Statement row_;
    sqlite3_int64 after_ = std::numeric_limits<sqlite3_int64>::min();
    bool done_ = false;
    bool complete_ = true;
};

}  // namespace

Recovery recover_rows(const std::filesystem::path& damaged, LocalStore& into) {
    Recovery recovery;
    ReadingCopy copy(damaged);
    if (!copy.ok()) return recovery;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return recovery;
    RowWalk walk(raw);
    if (!walk.prepare()) return recovery;  // not even the table can be found

    // Streamed: one row at a time goes from the walk into the new store's one write.
    auto imported = into.import_rows([&walk](Text& key, Text& value) {
        while (walk.next(key, value))
            if (key != kRecoveryReportKey) return true;  // an earlier report gives way to this one
        return false;
    });
    if (!imported) return recovery;
    recovery.recovered_keys = imported.value();
    recovery.complete = walk.complete();
    return recovery;
}

std::string recovery_report(const std::filesystem::path& damaged, const Recovery& recovery,
                            std::chrono::system_clock::time_point at) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    char iso[40];
    std::snprintf(iso, sizeof iso, "%s.%03dZ", stamp, static_cast<int>(millis % 1000));
    nlohmann::ordered_json report = {
        {"damagedFile", std::filesystem::absolute(damaged).string()},
        {"recoveredKeys", recovery.recovered_keys},
        {"complete", recovery.complete},
        {"at", iso},
    };
    // ASCII only, so the value is stored and read back as plain text.
    return report.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace qs::localstore
