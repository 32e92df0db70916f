#include "platform/services/updater_service.h"

#include "platform/app.h"
#include "update/updater.h"

namespace qs::platform::services::updater {

namespace {

constexpr const char* kUnavailable = "updates are not available in this build";

// The download's events, sent to the window that asked for it.
update::DownloadEvents progress_to(App& app, const std::string& label) {
    auto send = [&app, label](json payload) { app.emit_to(label, kProgressEvent, payload); };
    return {
        [send](std::uint64_t total) { send({{"event", "Started"}, {"data", {{"contentLength", total}}}}); },
        [send](std::uint64_t chunk) { send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}}); },
        [send] { send({{"event", "Finished"}}); },
    };
}

using Work = Result<void> (update::Updater::*)(const std::string& version, const update::DownloadEvents&);

// Runs `work` for the `version` the call names off the main loop, and answers
// null once it is done or with the reason it was not.
void run_download(App& app, const std::string& label, const json& args, const Reply& reply, const char* operation,
                  Work work) {
    auto* service = app.state<update::Updater>();
    if (!service) return reply.reject(kUnavailable);
    auto version = args.find("version");
    if (version == args.end() || !version->is_string())
        return reply.reject(std::string("updater.") + operation + " needs `version`");
    app.runtime().spawn([&app, service, label, reply, work, wanted = version->get<std::string>()] {
        auto done = (service->*work)(wanted, progress_to(app, label));
        if (!done) return reply.reject(done.error());
        reply.resolve("null");
    });
}

}  // namespace

void check(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    auto* service = app.state<update::Updater>();
    if (!service) return reply.reject(kUnavailable);
    // The request may take long; the main loop goes on meanwhile.
    app.runtime().spawn([service, reply] {
        auto found = service->check();
        if (!found) return reply.reject(found.error());
        if (!found.value()) return reply.resolve("null");
        const auto& release = *found.value();
        json answer = {{"available", true},
                       {"version", release.version},
                       {"currentVersion", service->settings().current_version},
                       {"body", release.notes},
                       {"date", release.pub_date}};
        reply.resolve(answer.dump(-1, ' ', false, json::error_handler_t::replace));
    });
}

void download(App& app, const Grant&, const std::string& label, const json& args, const Reply& reply) {
    run_download(app, label, args, reply, "download", &update::Updater::download);
}

void install(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    auto* service = app.state<update::Updater>();
    if (!service) return reply.reject(kUnavailable);
    // The second signature check reads the whole file again.
    app.runtime().spawn([service, reply] {
        auto installed = service->install();
        if (!installed) return reply.reject(installed.error());
        reply.resolve("null");
    });
}

void download_and_install(App& app, const Grant&, const std::string& label, const json& args, const Reply& reply) {
    run_download(app, label, args, reply, "download_and_install", &update::Updater::download_and_install);
}

void restart(App& app, const Grant&, const std::string&, const json&, const Reply& reply) {
    auto* service = app.state<update::Updater>();
    if (!service) return reply.reject(kUnavailable);
    service->request_restart();
    reply.resolve("null");
    // Each window's own close protocol saves its page and bounds the wait;
    // the program starts again once the event loop has ended.
    app.close_every_window();
}

}  // namespace qs::platform::services::updater
