#pragma once
// The shared asynchronous runtime: a small pool of workers for the commands
// that wait (detached-window builds, the sign-in listener, the credential
// store). A waiting task holds its worker, so the pool has more than one.
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/strand.hpp>

namespace qs::platform {

class Runtime {
public:
    explicit Runtime(unsigned workers = 4);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void spawn(std::function<void()> task);
    // One after another, in the order given, on whichever worker is free:
    // for calls whose order matters (a value stored, then read back).
    void spawn_in_order(std::function<void()> task);
    asio::io_context& io() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
    asio::strand<asio::io_context::executor_type> in_order_;
    std::vector<std::thread> threads_;
};

}  // namespace qs::platform
