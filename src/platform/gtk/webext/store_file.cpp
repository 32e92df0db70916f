#include "store_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace qs::localstore {

namespace {

constexpr const char* kStoreFile = "local-storage.db";
constexpr const char* kLockFile = "local-storage.lock";

bool is_damage(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

StoreError sqlite_error(sqlite3* db, int code) {
    return StoreError{(code & 0xff) == SQLITE_FULL, db ? sqlite3_errmsg(db) : sqlite3_errstr(code), code & 0xff};
}

// Checks the file without changing it: a damaged file must reach the side
// exactly as it was, so the closing connection neither checkpoints the WAL
// into it nor deletes the WAL.
Outcome<bool> is_damaged(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return sqlite_error(raw, rc);
    int keep = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(check, sqlite3_finalize);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        return !verdict || std::strcmp(verdict, "ok") != 0;
    }
    if (is_damage(rc)) return true;
    return sqlite_error(raw, rc);
}

std::filesystem::path with_suffix(const std::filesystem::path& path, const std::string& suffix) {
    return path.parent_path() / (path.filename().string() + suffix);
}

Outcome<std::filesystem::path> move_aside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%dT%H%M%S", &local);
    std::string base = stamp;
    std::filesystem::path kept = with_suffix(path, base);
    for (int n = 2; std::filesystem::exists(kept); ++n) kept = with_suffix(path, base + "-" + std::to_string(n));
    // The WAL may hold committed pages: it travels with the main file.
    for (const char* part : {"", "-wal", "-shm"}) {
        auto from = with_suffix(path, part);
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, with_suffix(kept, part), ec);
        if (ec) return StoreError{false, "cannot move the damaged store " + from.string() + " aside: " + ec.message(), 0};
    }
    return kept;
}

// A store made before its free pages could be given back is rebuilt once
// with INCREMENTAL auto_vacuum (the setting only takes with a VACUUM). Runs
// before any page opens the store; a failure leaves it as it was, in use.
void use_incremental_vacuum(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return;
    sqlite3_stmt* query = nullptr;
    int mode = -1;
    if (sqlite3_prepare_v2(raw, "PRAGMA auto_vacuum", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        mode = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    constexpr int kIncremental = 2;
    if (mode < 0 || mode == kIncremental) return;
    sqlite3_exec(raw, "PRAGMA auto_vacuum=INCREMENTAL; VACUUM;", nullptr, nullptr, nullptr);
}

}  // namespace

std::filesystem::path store_path(const std::filesystem::path& data_dir) { return data_dir / kStoreFile; }

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<StoreLock> try_lock_store(const std::filesystem::path& data_dir, std::string* error) {
    auto path = data_dir / kLockFile;
    // Close-on-exec: a web process must not inherit the lock and keep it
    // after the program is gone.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = errno;
        ::close(fd);
        if (error) *error = code == EWOULDBLOCK ? "" : "cannot lock " + path.string() + ": " + std::strerror(code);
        return nullptr;
    }
    return std::make_unique<StoreLock>(fd);
}

Outcome<Preparation> prepare_store(const std::filesystem::path& path) {
    Preparation preparation;
    auto damaged = is_damaged(path);
    if (!damaged) return damaged.error();
    if (damaged.value()) {
        auto kept = move_aside(path);
        if (!kept) return kept.error();
        preparation.set_aside = kept.value();
    }
    use_incremental_vacuum(path);
    auto store = LocalStore::open(path);
    if (!store) return store.error();
    if (preparation.set_aside) {
        preparation.recovery = recover_rows(*preparation.set_aside, *store.value());
        auto report = recovery_report(*preparation.set_aside, preparation.recovery, std::chrono::system_clock::now());
        auto written = store.value()->set(kRecoveryReportKey, Text(report.begin(), report.end()));
        if (!written) return written.error();
    }
    return preparation;
}

}  // namespace qs::localstore
