/*
 * Runs tasks on threads sharing one io_context; the work guard keeps idle workers waiting, and the
 * strand keeps ordered tasks from overlapping.
 */
#include "platform/runtime.h"

#include <asio/post.hpp>

namespace qs::platform {

Runtime::Runtime(unsigned workers) : guard_(asio::make_work_guard(io_)), in_order_(asio::make_strand(io_)) {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() {
    guard_.reset();
    // Tasks still queued are dropped; those already running are waited for below.
    io_.stop();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void Runtime::spawn(std::function<void()> task) { asio::post(io_, std::move(task)); }

void Runtime::spawn_in_order(std::function<void()> task) { asio::post(in_order_, std::move(task)); }

}  // namespace qs::platform
