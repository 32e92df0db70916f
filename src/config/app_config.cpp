/*
 * Builds the one context the shell starts from: identity, main window, content policy, window
 * grants, program rules and update source. make_context gathers the results of the smaller
 * builders, which keep no state between calls. Two things must agree across them: the label
 * main_window sets has to match the patterns in the grants, and the development address steers
 * both the content policy and the context. The update addresses are filled in separately, from the
 * same template the context carries.
 */
#include "config/app_config.h"

#include "config/build_settings.h"

namespace qs::config {

using platform::Grant;
using platform::PathScope;

std::string content_security_policy() {
    std::string connect = "connect-src 'self' " QS_API_ORIGIN;
    // The local development server is only reachable from development builds.
    if (std::string(QS_DEV_URL).size()) connect += " http://localhost:3000";
    // The leading spaces separate the sources in the list; without one, two origins would run
    // together into a single entry.
    connect += " " QS_ANTHROPIC_ORIGIN " " QS_OPENROUTER_ORIGIN " " QS_OPENAI_ORIGIN " " QS_GEMINI_ORIGIN
               " " QS_OLLAMA_ORIGIN;
    return "default-src 'self'; "
           "script-src 'self'; "
           "style-src 'self' 'unsafe-inline'; "
           "img-src 'self' data: asset: https://asset.localhost; " +
           connect + "; font-src 'self' data:";
}

// Replaces the first occurrence of each placeholder and leaves the template alone where one is
// absent. With target linux and version 0.5.65, an ending of /{{target}}/{{current_version}}
// becomes /linux/0.5.65. Values go in without URL escaping.
std::string update_url(const std::string& target, const std::string& version) {
    std::string url = update_endpoint_template();
    auto put = [&url](const std::string& key, const std::string& value) {
        auto at = url.find(key);
        if (at != std::string::npos) url.replace(at, key.size(), value);
    };
    put("{{target}}", target);
    put("{{current_version}}", version);
    return url;
}

std::string update_check_url() { return update_url(QS_UPDATE_TARGET, version()); }

namespace {

const std::vector<std::string> kEveryWindow = {"main", "detached-*"};
const std::vector<std::string> kMainOnly = {"main"};

// Adds one grant per operation, joining the names with a dot: fs and exists give fs.exists. The
// scope stays None unless passed, so file operations must name theirs.
void grant_all(std::vector<Grant>& grants, const std::string& service, std::initializer_list<const char*> operations,
               const std::vector<std::string>& labels, PathScope scope = PathScope::None) {
    for (const char* op : operations) grants.push_back({service + "." + op, labels, scope});
}

}  // namespace

platform::AccessTable permissions() {
    std::vector<Grant> g;
    // Shared by the main window and every detached window.
    grant_all(g, "app", {"name", "version", "identifier", "shell_version", "bundle_type", "supports_multiple_windows"},
              kEveryWindow);
    grant_all(g, "event", {"emit", "emit_to", "listen", "unlisten"}, kEveryWindow);
    grant_all(g, "path", {"app_data_dir", "resolve", "normalize", "join", "dirname", "extname", "basename",
                          "is_absolute"},
              kEveryWindow);
    grant_all(g, "webview", {"list", "position", "size", "toggle_devtools"}, kEveryWindow);
    grant_all(g, "window", {"label", "listen_close", "keep_open", "available_monitors", "current_monitor", "primary_monitor", "title",
                            "inner_size", "outer_size", "is_focused", "is_maximized", "is_minimized", "is_visible",
                            "toggle_maximize", "close", "destroy"},
              kEveryWindow);

    // The main window only. Reads stay inside the data directory; writes go
    // there, and an export goes where the writer points the save dialog,
    // which writes the bytes itself.
    grant_all(g, "dialog", {"save_file"}, kMainOnly);
    grant_all(g, "fs", {"write_text_file", "write_file"}, kMainOnly, PathScope::WriteTargets);
    // Reading text is granted twice, here for main and below for detached windows with a narrower
    // scope. AccessTable::find takes the first match, but no label fits both patterns, so their
    // order does not matter.
    grant_all(g, "fs", {"read_text_file", "read_file", "exists", "stat", "mkdir", "read_dir", "remove"}, kMainOnly,
              PathScope::AppData);
    grant_all(g, "notification", {"notify", "is_permission_granted", "request_permission", "permission_state"},
              kMainOnly);
    grant_all(g, "process", {"restart"}, kMainOnly);
    grant_all(g, "shell", {"open", "open_data_dir", "execute", "spawn"}, kMainOnly);
    grant_all(g, "updater", {"check", "download", "install", "download_and_install"}, kMainOnly);

    // A detached window reads and writes the settings file, nothing else.
    grant_all(g, "fs", {"read_text_file", "write_text_file"}, {"detached-*"}, PathScope::SettingsFile);
    return platform::AccessTable{std::move(g)};
}

platform::ProgramScope program_scope() {
    // One rule with two argument lists: serve alone, or pull with one model name. A bare pull
    // fails on the argument count.
    return platform::ProgramScope{{{"ollama", {{"serve"}, {"pull", "<model>"}}}}};
}

platform::WindowSpec main_window() {
    platform::WindowSpec spec;
    // The main-only grants match this exact label; another name would lose them.
    spec.label = "main";
    spec.route = "index.html";
    spec.title = kProductName;
    spec.width = 1400.0;
    spec.height = 900.0;
    spec.maximized = true;
    return spec;
}

platform::Context make_context(const platform::AssetTable* assets) {
    platform::Context context;
    // Values are matched by position, and swapped strings would still compile.
    context.identity = {kProductName, version(), kIdentifier, kDescription, kPackageName};
    context.windows = {main_window()};
    context.content_security_policy = content_security_policy();
    context.access = permissions();
    context.programs = program_scope();
    context.assets = assets;
    // Set under the same condition that admits the local server to the content policy.
    if (std::string(QS_DEV_URL).size()) context.dev_url = QS_DEV_URL;
    context.update_endpoint = update_endpoint_template();
    context.update_pubkey = update_public_key();
    return context;
}

}  // namespace qs::config
