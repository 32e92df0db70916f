#include "checkpointer.h"

#include <cstdint>
#include <stdexcept>

namespace qs::localstore {

namespace {

// Below this many free pages (1 MiB of 4 KiB pages) nothing is reclaimed:
// the next writes will reuse them anyway.
constexpr int kReclaimThreshold = 256;
// Pages given back per step: a step holds the write lock about as long as a
// page's larger writes do.
constexpr int kReclaimStep = 256;
// Steps per beat, so a very large rewrite is reclaimed over a few seconds
// without a page ever waiting long.
constexpr int kStepsPerBeat = 8;
// At exit the page processes have nothing left to write; a reader that
// still holds a snapshot gets this long to let go.
constexpr int kExitBusyTimeoutMs = 2000;

std::int64_t pragma_number(sqlite3* db, const char* pragma) {
    sqlite3_stmt* query = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, pragma, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        value = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return value;
}

int freelist_pages(sqlite3* db) { return static_cast<int>(pragma_number(db, "PRAGMA freelist_count")); }

// Moves whenever another connection (a page) commits; our own commits leave it.
std::int64_t data_version(sqlite3* db) { return pragma_number(db, "PRAGMA data_version"); }

}  // namespace

Checkpointer::Checkpointer(const std::filesystem::path& store, std::chrono::milliseconds pace) : pace_(pace) {
    // The thread uses the connection alone; no other thread touches it.
    int rc = sqlite3_open_v2(store.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        throw std::runtime_error("cannot open " + store.string() + " to checkpoint it: " + message);
    }
    // A checkpoint or a reclaim step that meets a writer's lock gives way at once.
    sqlite3_busy_timeout(db_, 0);
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    finish();
    sqlite3_close_v2(db_);
}

int Checkpointer::checkpoint_now() {
    return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

int Checkpointer::reclaim_step() {
    if (freelist_pages(db_) < kReclaimThreshold) return SQLITE_OK;
    const std::string step = "PRAGMA incremental_vacuum(" + std::to_string(kReclaimStep) + ")";
    return sqlite3_exec(db_, step.c_str(), nullptr, nullptr, nullptr);
}

void Checkpointer::finish() {
    // What was written last reaches the file, the file gives back every
    // free page, and the WAL is cut to nothing.
    sqlite3_busy_timeout(db_, kExitBusyTimeoutMs);
    if (freelist_pages(db_) > 0) sqlite3_exec(db_, "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    std::int64_t seen = data_version(db_);
    while (!wake_.wait_for(lock, pace_, [this] { return stopping_; })) {
        lock.unlock();
        // A busy or failed one is retried at the next beat.
        checkpoint_now();
        // Pages are reclaimed in the pauses between a page's writes, never
        // while they come one after another.
        const std::int64_t now = data_version(db_);
        if (now == seen)
            for (int step = 0; step < kStepsPerBeat; ++step)
                if (reclaim_step() != SQLITE_OK || freelist_pages(db_) < kReclaimThreshold) break;
        seen = now;
        lock.lock();
    }
}

}  // namespace qs::localstore
