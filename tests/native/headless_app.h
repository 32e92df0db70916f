#pragma once
// A whole application on the headless backend, with a fresh data directory:
// the command handler, the managed database and the close handler as the
// program installs them.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/dispatcher.h"
#include "config/app_config.h"
#include "platform/app.h"
#include "platform/headless/headless_backend.h"
#include "shell/windows.h"
#include "store/database_manager.h"
#include "update/updater.h"

namespace qs::testing {

inline std::filesystem::path fresh_directory(const std::string& name) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct HeadlessApp {
    std::filesystem::path data_dir = fresh_directory("qs-app");
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::App> app;

    // `updater`: the update service the program would manage (none by default).
    explicit HeadlessApp(const platform::AssetTable* assets = nullptr,
                         std::shared_ptr<update::Updater> updater = nullptr) {
        platform::AppBuilder builder;
        builder.invoke_handler(commands::dispatch_command);
        builder.manage(std::make_shared<store::DatabaseManager>());
        if (updater) builder.manage(std::move(updater));
        builder.on_window_event(shell::on_close_requested);
        builder.on_termination_signal(shell::exit_after_flush());
        auto owned = std::make_unique<platform::HeadlessBackend>();
        backend = owned.get();
        app = builder.build(config::make_context(assets), std::move(owned), data_dir);
        backend->run();
    }

    ~HeadlessApp() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
    }

    // Sends one page message from `label`'s page and answers the envelope.
    nlohmann::json send(const std::string& label, const nlohmann::json& message,
                        const std::string& page = "app://quillstead/index.html") {
        return nlohmann::json::parse(backend->send(label, page, message.dump()));
    }

    nlohmann::json invoke(const std::string& command, const nlohmann::json& args = nlohmann::json::object(),
                          const std::string& label = "main") {
        return send(label, {{"kind", "invoke"}, {"cmd", command}, {"args", args}});
    }

    nlohmann::json service(const std::string& label, const std::string& service, const std::string& op,
                           const nlohmann::json& args = nlohmann::json::object()) {
        return send(label, {{"kind", "service"}, {"service", service}, {"op", op}, {"args", args}});
    }

    // Adds a window as a detached page would have it.
    void add_window(const std::string& label) {
        platform::WindowSpec spec;
        spec.label = label;
        spec.route = "/";
        app->create_window(spec);
    }
};

inline nlohmann::json ok(const nlohmann::json& value) { return {{"ok", true}, {"value", value}}; }
inline nlohmann::json error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

}  // namespace qs::testing
