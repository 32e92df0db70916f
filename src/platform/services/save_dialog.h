#pragma once
// Saving a file the page built: the native save dialog asks the writer where,
// and the bytes are written here. The page hands over a suggested name, the
// filters and the bytes, never a path, so no script can pick a destination.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/access.h"
#include "platform/invocation.h"
#include "platform/result.h"

namespace qs::platform {
class App;
}

namespace qs::platform::services {

struct SaveDialogFilter {
    std::string name;                     // "Export"
    std::vector<std::string> extensions;  // "docx", without the dot
};

struct SaveDialogRequest {
    std::string suggested_name;  // a plain file name, no folder
    std::vector<SaveDialogFilter> filters;
};

// The writer's answer: the chosen path, or nothing when they cancelled.
using SaveDialogAnswer = std::function<void(Result<std::optional<std::filesystem::path>>)>;

// The suggested name as a plain file name: folders, control characters and
// leading dots dropped; "Untitled" when nothing is left.
std::string plain_file_name(const std::string& suggested);

// The chosen path with the first filter's extension added when the writer
// typed a name without any.
std::filesystem::path with_default_extension(std::filesystem::path chosen, const SaveDialogRequest& request);

namespace dialog {

// {fileName, filters: [{name, extensions}], base64} -> {saved: false} when the
// writer cancelled, {saved: true, fileName} once the bytes are on disk; a
// failed write rejects with "could not save <name>: <reason>".
void save_file(App&, const Grant&, const std::string& label, const nlohmann::json& args, const Reply&);

}  // namespace dialog

}  // namespace qs::platform::services
