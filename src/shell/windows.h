#pragma once
// Detached windows and the close protocol: every close request ends in a
// destroy, after the page has had its time to save.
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
Result<void> close_detached_window(platform::App& app, const std::string& label);

void on_close_requested(platform::App& app, platform::WindowEvent& event);

}  // namespace qs::shell
