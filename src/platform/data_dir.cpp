/*
 * Works out the program's data folders through GLib and creates one on request.
 */
#include "platform/data_dir.h"

#include <glib.h>

#include <cerrno>

namespace qs::platform {

std::filesystem::path application_data_dir(const std::string& identifier) {
    return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

// GLib leaves the reason for a failure in errno, so it is read before any further system call.
Result<void> make_data_dir(const std::filesystem::path& dir) {
    // Private to the writer, as the XDG folders are.
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0)
        return fail(std::string("Failed to create app data dir: ") + g_strerror(errno));
    return {};
}

std::filesystem::path web_engine_dir(const std::filesystem::path& data_dir) { return data_dir / "webview"; }

}  // namespace qs::platform
