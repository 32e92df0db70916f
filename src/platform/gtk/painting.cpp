/*
 * Decides whether WebKit's web processes paint on the CPU, by setting an environment variable they
 * inherit, after looking for a GPU render node and a Mesa override.
 */
#include "platform/gtk/painting.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace qs::platform {
namespace {

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

bool mesa_forced_to_software() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return value && *value && std::string_view(value) != "0";
}

}  // namespace

bool has_gpu_render_node(const std::filesystem::path& dri_dir) {
    std::error_code error;
    // A missing or unreadable directory sets the error, ends the loop and counts as no GPU.
    for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

bool prefer_cpu_painting_without_gpu(const std::filesystem::path& dri_dir) {
    // Presence alone counts, so even a value of 0 is kept.
    if (std::getenv(kCpuPainting)) return false;
    if (has_gpu_render_node(dri_dir) && !mesa_forced_to_software()) return false;
    // Inherited by the web processes the engine starts later.
    return setenv(kCpuPainting, "1", 0) == 0;
}

}  // namespace qs::platform
