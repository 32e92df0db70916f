#pragma once
#include <webkit2/webkit2.h>

namespace qs::platform {

class App;

// Serves the embedded front end under app://quillstead/, registered as a
// secure, CORS-enabled scheme so storage and Web Crypto work in its pages.
void register_app_scheme(WebKitWebContext* context, App& app);

}  // namespace qs::platform
