// How the web processes are told to paint: on the CPU when the machine's only
// GL is a software rasteriser, and never against a choice already made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "headless_app.h"
#include "platform/gtk/painting.h"

namespace {

using qs::platform::has_gpu_render_node;
using qs::platform::prefer_cpu_painting_without_gpu;

constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr const char* kSoftwareGl = "LIBGL_ALWAYS_SOFTWARE";

/** Restores an environment variable at the end of a case. */
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_) setenv(name_, value_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

std::filesystem::path dri_dir_with(const std::string& name, const std::initializer_list<const char*> nodes) {
    auto dir = qs::testing::fresh_directory(name);
    for (const char* node : nodes) std::ofstream(dir / node).put('\n');
    return dir;
}

TEST(Painting, FindsRenderNodesOnly) {
    EXPECT_TRUE(has_gpu_render_node(dri_dir_with("qs-dri-gpu", {"card0", "renderD128"})));
    // A display controller without a render node renders nothing itself.
    EXPECT_FALSE(has_gpu_render_node(dri_dir_with("qs-dri-card", {"card0"})));
    EXPECT_FALSE(has_gpu_render_node(dri_dir_with("qs-dri-empty", {})));
    EXPECT_FALSE(has_gpu_render_node("/nonexistent/qs-dri"));
}

TEST(Painting, ChoosesTheCpuOnlyWithoutAGpuAndWithoutAnEarlierChoice) {
    const SavedVariable cpu(kCpuPainting), software(kSoftwareGl);
    const auto gpu = dri_dir_with("qs-dri-choice-gpu", {"renderD128"});
    const auto none = dri_dir_with("qs-dri-choice-none", {});
    struct Case {
        const char* what;
        const std::filesystem::path& dri;
        const char* earlier;   // WEBKIT_SKIA_ENABLE_CPU_RENDERING before the call, null when unset
        const char* software;  // LIBGL_ALWAYS_SOFTWARE, null when unset
        bool chosen;
        const char* after;     // the variable after the call, null when unset
    };
    const Case cases[] = {
        {"a GPU", gpu, nullptr, nullptr, false, nullptr},
        {"no GPU", none, nullptr, nullptr, true, "1"},
        {"a GPU, Mesa told to render in software", gpu, nullptr, "1", true, "1"},
        {"a GPU, software rendering switched off", gpu, nullptr, "0", false, nullptr},
        {"no GPU, GPU painting asked for", none, "0", nullptr, false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.earlier) setenv(kCpuPainting, c.earlier, 1);
        else unsetenv(kCpuPainting);
        if (c.software) setenv(kSoftwareGl, c.software, 1);
        else unsetenv(kSoftwareGl);
        EXPECT_EQ(prefer_cpu_painting_without_gpu(c.dri), c.chosen);
        const char* after = std::getenv(kCpuPainting);
        if (c.after) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, c.after);
        } else {
            EXPECT_EQ(after, nullptr);
        }
    }
}

}  // namespace
