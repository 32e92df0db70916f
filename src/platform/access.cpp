/*
 * Decides whether a window may call an operation and whether a program may run with given
 * arguments. Both checks scan their rules in order, stop at the first match and refuse when none
 * fits.
 */
#include "platform/access.h"

#include <glib.h>

namespace qs::platform {

bool glob_match(std::string_view pattern, std::string_view text) {
    // The copies supply the terminating null that GLib needs and a string_view may lack.
    return g_pattern_match_simple(std::string(pattern).c_str(), std::string(text).c_str());
}

const Grant* AccessTable::find(std::string_view operation, std::string_view label) const {
    for (const auto& grant : grants) {
        if (grant.operation != operation) continue;
        for (const auto& pattern : grant.labels)
            if (glob_match(pattern, label)) return &grant;
    }
    // Reached only after later grants of the same operation were tried too. A returned pointer
    // refers into grants, so changing that vector can invalidate it.
    return nullptr;
}

std::string acl_refusal(std::string_view operation, std::string_view label) {
    (void)label;
    return std::string(operation) + " not allowed by ACL";
}

bool is_model_name(std::string_view name) {
    // The empty test must precede front(), which is undefined on an empty view.
    if (name.empty() || name.size() > 200 || name.front() == '-') return false;
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == ':' || c == '/' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> ProgramScope::check(std::string_view program, const std::vector<std::string>& args) const {
    for (const auto& rule : rules) {
        if (rule.program != program) continue;
        for (const auto& allowed : rule.argument_lists) {
            // Equal lengths keep allowed[i] in range below.
            if (allowed.size() != args.size()) continue;
            bool match = true;
            for (size_t i = 0; i < args.size() && match; ++i)
                match = allowed[i] == "<model>" ? is_model_name(args[i]) : allowed[i] == args[i];
            if (match) return std::nullopt;
        }
    }
    return "program not allowed on the configured shell scope: " + std::string(program);
}

}  // namespace qs::platform
