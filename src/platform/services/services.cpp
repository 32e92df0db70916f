/*
 * Dispatches a granted operation, by its name, to the function that carries it out. call looks the
 * name up in a fixed table and passes the grant, window label, arguments and reply on unchanged;
 * the shared signature is what lets handlers from different namespaces sit in one table. Small
 * operations on application identity, paths and windows are defined here, the others in the file,
 * program, notification, dialog and updater namespaces. Handlers answer with JSON text through the
 * reply, some of them only after they have returned.
 */
#include "platform/services/services.h"

#include <map>

#include "platform/app.h"
#include "platform/services/file_service.h"
#include "platform/services/notification_service.h"
#include "platform/services/program_service.h"
#include "platform/services/save_dialog.h"
#include "platform/services/updater_service.h"

namespace qs::platform::services {

using nlohmann::json;

namespace {

using Operation = void (*)(App&, const Grant&, const std::string&, const json&, const Reply&);

// Dumping through json adds the quotes and escapes, so a name like A "B" still arrives as one
// valid JSON string.
void app_name(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(app.context().identity.product_name).dump());
}
void app_version(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(app.context().identity.version).dump());
}
void app_identifier(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(app.context().identity.identifier).dump());
}
void path_app_data_dir(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    reply.resolve(json(app.data_dir().string()).dump());
}
// Works on the text alone, without touching the disk or following links. ["a", "..", "b"] gives
// "b", an empty list gives "", and an absolute part discards what came before it, so ["a", "/b"]
// gives "/b".
void path_join(App&, const Grant&, const std::string&, const json& args, const Reply& reply) {
    auto it = args.find("parts");
    if (it == args.end() || !it->is_array()) return reply.reject("path.join needs `parts`");
    std::filesystem::path joined;
    for (const auto& part : *it) {
        if (!part.is_string()) return reply.reject("path.join takes strings");
        joined /= part.get<std::string>();
    }
    reply.resolve(json(joined.lexically_normal().string()).dump());
}
// The label arrives beside the arguments, not in them. The window operations here take their
// target from it alone, so nothing a page puts in `args` can point them at another window.
void window_label(App&, const Grant&, const std::string& label, const json&, const Reply& reply) {
    reply.resolve(json(label).dump());
}
void window_close(App& app, const Grant&, const std::string& label, const json&, const Reply& reply) {
    // If no window has this label any more, the call does nothing and still answers null; the
    // other operations that look a window up do the same.
    if (auto w = app.window(label)) w->close();
    reply.resolve("null");
}
void window_destroy(App& app, const Grant&, const std::string& label, const json&, const Reply& reply) {
    // Answer first: the page that asked is gone once its window is.
    reply.resolve("null");
    if (auto w = app.window(label)) w->destroy();
}
void window_listen_close(App& app, const Grant&, const std::string& label, const json&, const Reply& reply) {
    // Called before the answer goes out, so a page that waits for the null knows the window has
    // already been told.
    if (auto w = app.window(label)) w->hold_close_requests();
    reply.resolve("null");
}
void window_keep_open(App& app, const Grant&, const std::string& label, const json&, const Reply& reply) {
    if (auto w = app.window(label)) w->keep_open();
    reply.resolve("null");
}
void window_monitors(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    // The answer is the backend's monitor count, not a list describing the monitors.
    reply.resolve(json(app.backend().monitor_count()).dump());
}

// The table is built on the first call, which C++ makes thread-safe for a local static, and is
// const afterwards, so lookups need no lock. A new operation needs an entry here under the exact
// name its grant carries; without one, call rejects it.
const std::map<std::string, Operation, std::less<>>& operations() {
    static const std::map<std::string, Operation, std::less<>> table = {
        {"app.name", app_name},
        {"app.version", app_version},
        {"app.identifier", app_identifier},
        {"path.app_data_dir", path_app_data_dir},
        {"path.join", path_join},
        {"window.label", window_label},
        {"window.close", window_close},
        {"window.destroy", window_destroy},
        {"window.available_monitors", window_monitors},
        {"window.listen_close", window_listen_close},
        {"window.keep_open", window_keep_open},
        {"dialog.save_file", dialog::save_file},
        {"fs.read_text_file", file::read_text_file},
        {"fs.read_file", file::read_file},
        {"fs.write_text_file", file::write_text_file},
        {"fs.write_file", file::write_file},
        {"fs.exists", file::exists},
        {"fs.stat", file::stat},
        {"fs.mkdir", file::mkdir},
        {"fs.read_dir", file::read_dir},
        {"fs.remove", file::remove},
        {"shell.execute", program::execute},
        {"shell.spawn", program::spawn},
        {"shell.open_data_dir", program::open_data_dir},
        {"notification.notify", notification::notify},
        {"notification.permission_state", notification::permission_state},
        {"notification.request_permission", notification::request_permission},
        {"notification.is_permission_granted", notification::is_permission_granted},
        {"updater.check", updater::check},
        {"updater.download", updater::download},
        {"updater.install", updater::install},
        {"updater.download_and_install", updater::download_and_install},
        {"process.restart", updater::restart},
    };
    return table;
}

}  // namespace

// Takes the grant as already decided and checks only that a handler exists. A granted name without
// an entry, say `fs.copy`, is rejected with "fs.copy is not available in this build". The handler
// gets the grant too, since some operations are confined by it.
void call(App& app, const Grant& grant, const std::string& label, const json& args, const Reply& reply) {
    auto it = operations().find(grant.operation);
    if (it == operations().end()) return reply.reject(grant.operation + " is not available in this build");
    it->second(app, grant, label, args, reply);
}

}  // namespace qs::platform::services
