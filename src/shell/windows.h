#pragma once
// Detached windows and the close protocol: every close request ends in a
// destroy, after the page has had its time to save.
#include <chrono>
#include <string>

#include "platform/app.h"
#include "platform/result.h"

namespace qs::shell {

struct DetachedLayout {
    std::string title;
    double width, height, min_width, min_height;
};

// Title and sizes by exact label.
DetachedLayout detached_layout(const std::string& label);

// True for labels whose first nine bytes are "detached-".
bool is_detached_label(const std::string& label);

// Main thread only.
Result<void> build_detached_window(platform::App& app, const std::string& label, const std::string& route);

// Runs on the asynchronous runtime; waits for the build on the main thread.
Result<void> open_detached_window(platform::App& app, const std::string& label, const std::string& route);
// A detached page that has saved closes its own window here, at once. Any
// other window (the main window, or a page window asked by another page) is
// sent a close request instead, so its page saves before it goes: nothing is
// ever destroyed here with unsaved work in it.
Result<void> close_detached_window(platform::App& app, const std::string& label, const std::string& caller);

// What a detached window is given to save before it is destroyed, and how
// long a window may take over its close before the watchdog destroys it.
inline constexpr std::chrono::milliseconds kDetachedFlushBudget{1500};
inline constexpr std::chrono::milliseconds kDetachedCloseDelay{1700};
inline constexpr std::chrono::milliseconds kCloseWatchdog{3000};

void on_close_requested(platform::App& app, platform::WindowEvent& event);

// The handler of SIGTERM, SIGINT and SIGHUP: every window is closed as its
// close button would close it, so each page saves what it holds, and the
// program ends when they are gone. The close watchdog's 3 s bound the wait,
// also for a page that would keep its window open. A signal while the
// windows save changes nothing.
platform::SignalHandler exit_after_flush();

}  // namespace qs::shell
