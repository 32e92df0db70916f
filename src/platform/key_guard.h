#pragma once
// A hook on a web view's key presses, ahead of the page: a press the guard
// answers true for is swallowed.
#include <functional>

#include "platform/result.h"

namespace qs::platform {

struct KeyPress {
    enum class Key { Other, F5, R, S };
    Key key = Key::Other;  // by the key's place on the keyboard, so any layout works
    bool control = false;  // Control itself; AltGr does not count
    bool alt = false;
    bool shift = false;
};

using KeyGuard = std::function<bool(const KeyPress&)>;

// `web_view` is a window's native web view (see Window::native_web_view).
Result<void> add_key_guard(void* web_view, KeyGuard guard);

}  // namespace qs::platform
