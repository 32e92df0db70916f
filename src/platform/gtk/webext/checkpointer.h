#pragma once
// Keeps the store's files in shape from the program's side, on a thread of
// its own, so the pages' writes only ever append to the WAL:
// - copies the WAL into the file with a PASSIVE checkpoint at a steady pace
//   (it never waits for nor blocks a writer);
// - gives pages freed by large rewrites back to the file system, a few at a
//   time (the store's auto_vacuum is INCREMENTAL), in the pauses between
//   the pages' writes, each step a short write that gives way to a page's;
// - when stopped, at a clean exit, reclaims every free page and truncates
//   the WAL to nothing, so no copy of the data is left beside the file.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qs::localstore {

class Checkpointer {
public:
    // Throws std::runtime_error when the store cannot be opened.
    Checkpointer(const std::filesystem::path& store, std::chrono::milliseconds pace);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // One checkpoint now, on the calling thread; answers SQLite's result code.
    int checkpoint_now();
    // One step of giving free pages back, when there are enough of them to
    // be worth it; answers SQLite's result code (SQLITE_OK when nothing to do).
    int reclaim_step();

private:
    void run();
    void finish();

    sqlite3* db_ = nullptr;
    std::chrono::milliseconds pace_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qs::localstore
