#pragma once
// Keeps the web view's reload keys from throwing away the page's unsaved
// state: F5 with any modifiers and Ctrl+R are swallowed. Ctrl+S is left to
// the page, which binds it to saving.
#include "platform/key_guard.h"

namespace qs::shell {

bool reload_guard_on_key(const platform::KeyPress& press);

// Installs the guard on a window's web view and logs the outcome.
void register_reload_guard(void* web_view);

}  // namespace qs::shell
