#pragma once
// The native program's entry: logger, shell services, command handler,
// managed state, window-event handler, setup hook, context, event loop.
#include <chrono>

namespace qs::shell {

int run(int argc, char** argv);

// "[startup] setup() reached in {}ms": whole milliseconds since `start`, truncated.
unsigned long long elapsed_ms(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now);

}  // namespace qs::shell
