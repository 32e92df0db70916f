/*
 * Refuses each key guard, as headless windows have no web view.
 */
#include "platform/key_guard.h"

namespace qs::platform {

Result<void> add_key_guard(void*, KeyGuard) { return fail("the window has no web view"); }

}  // namespace qs::platform
