/*
 * Computes elapsed startup time in whole milliseconds.
 */
#include "shell/run.h"

namespace qs::shell {

unsigned long long elapsed_ms(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
    // Guards the unsigned casts below against wrapping.
    if (since < 0) return 0;
    auto seconds = static_cast<unsigned long long>(since / 1'000'000'000);
    auto nanos = static_cast<unsigned long long>(since % 1'000'000'000);
    // 1,999,999,999 ns gives 1 * 1000 + 999 = 1999.
    return seconds * 1000 + nanos / 1'000'000;
}

}  // namespace qs::shell
