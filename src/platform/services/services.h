#pragma once
// The shell services a page may call, once its window holds a grant for the
// operation. Each answers through the call's reply.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"
#include "platform/result.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services {

void call(App& app, const Grant& grant, const std::string& label, const nlohmann::json& args, const Reply& reply);

// Resolves a page-given path against the data directory and checks it lies
// within `scope`. Relative paths are taken below the data directory; ".."
// and links leading out of the scope are refused.
Result<std::filesystem::path> resolve_scoped_path(const App& app, PathScope scope, const std::string& path,
                                                  bool for_write);

}  // namespace qs::platform::services
