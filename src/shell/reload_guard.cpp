/*
 * Decides which key presses the web view must not see and hooks that decision into it; a failed
 * hook is only logged, so the window still works.
 */
#include "shell/reload_guard.h"

#include "shell/logging.h"

namespace qs::shell {

bool reload_guard_on_key(const platform::KeyPress& press) {
    using Key = platform::KeyPress::Key;
    if (press.key == Key::F5) return true;
    return press.control && press.key == Key::R;
}

void register_reload_guard(void* web_view) {
    auto added = platform::add_key_guard(web_view, reload_guard_on_key);
    if (added)
        log().info("reload-guard: AcceleratorKeyPressed registered");
    else
        log().warn("reload-guard: failed to register handler: {}", added.error());
}

}  // namespace qs::shell
