#pragma once
// Which window may call which shell-service operation. Labels are matched as
// glob patterns ("main", "detached-*"); there are no deny entries, so an
// operation with no matching grant is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

// Where a file operation may reach, once its path is resolved.
enum class PathScope {
    None,          // not a file operation
    AppData,       // the application data directory and everything below it
    SettingsFile,  // app-settings.json in the application data directory, nothing else
    WriteTargets,  // the application data directory, or a path the writer chose in the save dialog
};

struct Grant {
    std::string operation;            // "fs.read_text_file", "dialog.save", ...
    std::vector<std::string> labels;  // glob patterns
    PathScope scope = PathScope::None;
};

struct AccessTable {
    std::vector<Grant> grants;

    // The first grant of `operation` whose label patterns match `label`.
    const Grant* find(std::string_view operation, std::string_view label) const;
};

// "*" matches any run of characters, "?" one character; nothing else is special.
bool glob_match(std::string_view pattern, std::string_view text);

// The refusal a page receives for an operation it holds no grant for.
std::string acl_refusal(std::string_view operation, std::string_view label);

// The programs the shell service may run, each with the argument lists it allows.
struct ProgramRule {
    std::string program;
    // Each allowed argument list: a fixed word, or the placeholder "<model>"
    // that admits one model name.
    std::vector<std::vector<std::string>> argument_lists;
};

struct ProgramScope {
    std::vector<ProgramRule> rules;

    // Nothing when allowed, else the refusal text.
    std::optional<std::string> check(std::string_view program, const std::vector<std::string>& args) const;
};

// A model name as the local runner names them: letters, digits and "._:/-",
// not starting with "-" (so it can never read as an option).
bool is_model_name(std::string_view name);

}  // namespace qs::platform
