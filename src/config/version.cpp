#include "config/version.h"

namespace qs::config {

namespace {
// Kept equal to the native project's and the front end's (package.json) version.
const char* const kVersion = "0.5.65";
}  // namespace

const char* version() { return kVersion; }

}  // namespace qs::config
