/*
 * Builds the process-wide stderr logger from the environment on first use and hands out the same
 * one afterwards. Levels are loaded before the logger is created, so that they apply to it when it
 * is registered.
 */
#include "shell/logging.h"

#include <cstdlib>

#include <spdlog/cfg/helpers.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace qs::shell {

std::string effective_directives(const char* environment_value) {
    std::string directives = environment_value ? environment_value : "";
    // A later bare level wins over an earlier one, so appending Info replaces
    // any global level while the target directives keep theirs.
    if (!directives.empty()) directives += ",";
    // Null or empty input gives "info"; "debug,net=trace" gives "debug,net=trace,info".
    return directives + "info";
}

std::shared_ptr<spdlog::logger> install_logger() {
    // Registering a name twice makes spdlog throw, so a repeated call answers the existing logger.
    if (auto existing = spdlog::get(kLogTarget)) return existing;
    spdlog::cfg::helpers::load_levels(effective_directives(std::getenv(kLogFilterVariable)));
    auto mode = spdlog::color_mode::automatic;
    if (const char* style = std::getenv(kLogStyleVariable)) {
        std::string s = style;
        // Other values leave the automatic choice in force.
        if (s == "always") mode = spdlog::color_mode::always;
        if (s == "never") mode = spdlog::color_mode::never;
    }
    auto logger = spdlog::stderr_color_mt(kLogTarget, mode);
    logger->set_pattern("[%Y-%m-%dT%H:%M:%S.%e %^%l%$ %n] %v");
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    return logger;
}

spdlog::logger& log() {
    static std::shared_ptr<spdlog::logger> logger = install_logger();
    return *logger;
}

}  // namespace qs::shell
