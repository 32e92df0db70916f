#pragma once
// The desktop backend: GTK 3 windows, each holding a WebKitGTK web view on one
// shared, persistent web context.
#include <memory>

#include "platform/app.h"

namespace qs::platform {

// Initialises GTK; throws when no display can be opened.
std::unique_ptr<Backend> make_gtk_backend(int* argc, char*** argv);

}  // namespace qs::platform
