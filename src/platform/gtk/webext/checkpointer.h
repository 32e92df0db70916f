#pragma once
// Copies the store's WAL into its file from the program's side, on a thread
// of its own, so the pages' writes only ever append to the WAL. Runs a
// PASSIVE checkpoint at a steady pace (it never waits for nor blocks a
// writer) and a last one when stopped.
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

private:
    void run();

    sqlite3* db_ = nullptr;
    std::chrono::milliseconds pace_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qs::localstore
