#include "platform/data_dir.h"

#include <cstdlib>

namespace qs::platform {

std::filesystem::path application_data_dir(const std::string& identifier) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    auto dir = base / identifier;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path web_engine_dir(const std::filesystem::path& data_dir) { return data_dir / "webview"; }

}  // namespace qs::platform
