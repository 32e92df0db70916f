#pragma once
#include <filesystem>
#include <string>

namespace qs::platform {

// The per-user application data directory: $XDG_DATA_HOME (else
// ~/.local/share) joined with the application identifier, created if missing.
std::filesystem::path application_data_dir(const std::string& identifier);

// Where the web engine keeps its own data (storage, caches): a subfolder,
// apart from the program's own files.
std::filesystem::path web_engine_dir(const std::filesystem::path& data_dir);

}  // namespace qs::platform
