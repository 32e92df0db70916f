#pragma once
// The version this program announces (in the update check, the About page
// and its identity).

namespace qs::config {

// Read at run time from the one copy of the text in version.cpp, so the
// text is never folded into code and the version stands in one place.
const char* version();

}  // namespace qs::config
