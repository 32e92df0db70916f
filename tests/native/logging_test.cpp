// The logger's level rule: the environment's global level becomes Info,
// target levels stay.
#include <gtest/gtest.h>

#include <spdlog/cfg/helpers.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "shell/logging.h"
#include "shell/run.h"

namespace {

// Returns the level a logger named kLogTarget gets under the given directives. spdlog's registry
// is shared by the whole process and create() throws on a name already registered, so loggers are
// dropped before and after.
spdlog::level::level_enum level_after(const char* environment) {
    spdlog::drop_all();
    // Levels are loaded before the logger exists; create() then applies them as it registers the
    // logger.
    spdlog::cfg::helpers::load_levels(qs::shell::effective_directives(environment));
    auto logger = spdlog::create<spdlog::sinks::null_sink_mt>(qs::shell::kLogTarget);
    auto level = logger->level();
    spdlog::drop_all();
    return level;
}

TEST(Logging, GlobalLevelIsForcedToInfoAndTargetsKeepTheirs) {
    struct Case {
        const char* environment;
        spdlog::level::level_enum level;
    };
    // In "error,quillstead_lib=debug" the global part gives way to info while the target keeps
    // debug. A directive for another target leaves this logger at info.
    const Case cases[] = {
        {nullptr, spdlog::level::info},
        {"", spdlog::level::info},
        {"error", spdlog::level::info},
        {"off", spdlog::level::info},
        {"trace", spdlog::level::info},
        {"quillstead_lib=warn", spdlog::level::warn},
        {"error,quillstead_lib=debug", spdlog::level::debug},
        {"other_target=trace", spdlog::level::info},
    };
    for (const auto& c : cases) EXPECT_EQ(level_after(c.environment), c.level) << (c.environment ? c.environment : "(unset)");
}

TEST(Logging, StartupMillisecondsAreTruncated) {
    using namespace std::chrono;
    steady_clock::time_point start{};
    // 1,999,600,000 ns is 1999.6 ms: truncation gives 1999 where rounding would give 2000.
    EXPECT_EQ(qs::shell::elapsed_ms(start, start + nanoseconds(1'999'600'000)), 1999u);
    EXPECT_EQ(qs::shell::elapsed_ms(start, start + milliseconds(0)), 0u);
    EXPECT_EQ(qs::shell::elapsed_ms(start, start + nanoseconds(999'999)), 0u);
    EXPECT_EQ(qs::shell::elapsed_ms(start, start + seconds(61) + nanoseconds(5'000'001)), 61005u);
}

}  // namespace
