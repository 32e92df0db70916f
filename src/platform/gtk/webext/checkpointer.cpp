#include "checkpointer.h"

#include <stdexcept>

namespace qs::localstore {

Checkpointer::Checkpointer(const std::filesystem::path& store, std::chrono::milliseconds pace) : pace_(pace) {
    // The thread uses the connection alone; no other thread touches it.
    int rc = sqlite3_open_v2(store.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        throw std::runtime_error("cannot open " + store.string() + " to checkpoint it: " + message);
    }
    // A checkpoint that meets a writer's lock gives way at once.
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
    // What was written last reaches the file before the program ends.
    checkpoint_now();
    sqlite3_close_v2(db_);
}

int Checkpointer::checkpoint_now() {
    return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, pace_, [this] { return stopping_; })) {
        lock.unlock();
        checkpoint_now();  // a busy or failed one is retried at the next beat
        lock.lock();
    }
}

}  // namespace qs::localstore
