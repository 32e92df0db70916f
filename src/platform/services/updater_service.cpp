#include "platform/services/updater_service.h"

#include "platform/app.h"
#include "update/updater.h"

namespace qs::platform::services::updater {

namespace {

constexpr const char* kUnavailable = "updates are not available in this build";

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

void download_and_install(App& app, const Grant&, const std::string& label, const json& args, const Reply& reply) {
    auto* service = app.state<update::Updater>();
    if (!service) return reply.reject(kUnavailable);
    auto version = args.find("version");
    if (version == args.end() || !version->is_string()) return reply.reject("updater.download_and_install needs `version`");
    app.runtime().spawn([&app, service, label, reply, wanted = version->get<std::string>()] {
        auto send = [&app, &label](json payload) { app.emit_to(label, kProgressEvent, payload); };
        update::DownloadEvents events{
            [&send](std::uint64_t total) { send({{"event", "Started"}, {"data", {{"contentLength", total}}}}); },
            [&send](std::uint64_t chunk) { send({{"event", "Progress"}, {"data", {{"chunkLength", chunk}}}}); },
            [&send] { send({{"event", "Finished"}}); },
        };
        auto installed = service->download_and_install(wanted, events);
        if (!installed) return reply.reject(installed.error());
        reply.resolve("null");
    });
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
