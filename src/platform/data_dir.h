#pragma once
#include <filesystem>
#include <string>

#include "platform/result.h"

namespace qs::platform {

// The per-user application data directory: the XDG user data directory
// ($XDG_DATA_HOME, else ~/.local/share) joined with the application
// identifier. Not created here: see make_data_dir.
std::filesystem::path application_data_dir(const std::string& identifier);

// Creates `dir` and every missing parent (an existing directory is fine).
// Fails with "Failed to create app data dir: " and the system's reason.
Result<void> make_data_dir(const std::filesystem::path& dir);

// Where the web engine keeps its own data (storage, caches): a subfolder,
// apart from the program's own files.
std::filesystem::path web_engine_dir(const std::filesystem::path& data_dir);

}  // namespace qs::platform
