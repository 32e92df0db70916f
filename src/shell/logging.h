#pragma once
// The native logger: target `quillstead_lib`, standard error. Filter
// directives come from QUILLSTEAD_LOG (spdlog's "level,target=level" form);
// whatever global level they give is replaced by Info, target levels stay.
#include <memory>
#include <string>

#include <spdlog/logger.h>

namespace qs::shell {

inline constexpr const char* kLogTarget = "quillstead_lib";
inline constexpr const char* kLogFilterVariable = "QUILLSTEAD_LOG";
inline constexpr const char* kLogStyleVariable = "QUILLSTEAD_LOG_STYLE";  // "always", "never" or "auto" colour

// The directives actually applied for an environment value (may be null).
std::string effective_directives(const char* environment_value);

// Builds and installs the logger from the environment; answers it.
std::shared_ptr<spdlog::logger> install_logger();

// The installed logger (installs it if needed).
spdlog::logger& log();

}  // namespace qs::shell
