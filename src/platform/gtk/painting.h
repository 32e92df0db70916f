#pragma once
#include <filesystem>

namespace qs::platform {

// Whether `dri_dir` holds a GPU render node (renderD*). Without one, or with
// Mesa told to render in software, the only GL is a software rasteriser.
bool has_gpu_render_node(const std::filesystem::path& dri_dir);

// On a machine whose only GL is a software rasteriser, has the web processes
// paint on the CPU: painting through the rasteriser's GL costs more memory
// (its caches and textures live in the web process) and more time per frame.
// A choice already made in the environment is kept. Call before the first
// web view exists; answers whether CPU painting was chosen here.
bool prefer_cpu_painting_without_gpu(const std::filesystem::path& dri_dir = "/dev/dri");

}  // namespace qs::platform
