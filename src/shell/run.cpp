#include "shell/run.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "commands/dispatcher.h"
#include "config/app_config.h"
#include "platform/app.h"
#include "platform/data_dir.h"
#include "platform/gtk/gtk_backend.h"
#include "shell/embedded_assets.h"
#include "shell/logging.h"
#include "shell/reload_guard.h"
#include "shell/windows.h"
#include "store/database_manager.h"
#include "store/secure_store.h"
#include "update/self_install.h"
#include "update/updater.h"

namespace qs::shell {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

struct ContextJob {
    std::optional<platform::Context> context;
    bool failed = false;
};

void* build_context(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    pthread_setname_np(pthread_self(), "qs-context-gen");
    try {
        job->context = config::make_context(&embedded_assets());
    } catch (...) {
        job->failed = true;
    }
    return nullptr;
}

// The context is complete before the shell starts; a failure to build it
// ends the process with 101.
platform::Context build_context_on_own_thread() {
    ContextJob job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextStack);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, build_context, &job) != 0) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
        std::abort();
    }
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    if (job.failed || !job.context) {
        std::fprintf(stderr, "the generated application context panicked during its creation\n");
        std::exit(101);
    }
    return std::move(*job.context);
}

void setup(platform::App& app, std::chrono::steady_clock::time_point start) {
    if (log().should_log(spdlog::level::info))
        log().info("[startup] setup() reached in {}ms", elapsed_ms(start, std::chrono::steady_clock::now()));
    for (auto& window : app.windows()) {
        app.run_on_main([window] { register_reload_guard(window->native_web_view()); });
    }
    // Ahead of the credential-store commands, in their lane, while the page loads.
    app.runtime().spawn_in_order([] { store::secure::warm_up(); });
}

std::shared_ptr<update::Updater> make_updater(const platform::Context& context, int argc, char** argv) {
    update::UpdaterSettings settings;
    settings.check_url = config::update_check_url();
    settings.public_key = context.update_pubkey;
    settings.current_version = context.identity.version;
    // Taken now: once an update is installed the running file is no longer at this path.
    settings.executable = update::own_executable().value_or(std::filesystem::path());
    settings.arguments.assign(argv, argv + argc);
    return std::make_shared<update::Updater>(std::move(settings));
}

// Replaces this process with the program now at `relaunch`'s path (the
// installed update), with the same command line; answers only on failure.
int start_again(const update::Relaunch& relaunch) {
    log().info("[update] starting {} again", relaunch.executable.string());
    log().flush();
    std::vector<char*> args;
    for (const auto& argument : relaunch.arguments) args.push_back(const_cast<char*>(argument.c_str()));
    if (args.empty()) args.push_back(const_cast<char*>(relaunch.executable.c_str()));
    args.push_back(nullptr);
    ::execv(relaunch.executable.c_str(), args.data());
    std::fprintf(stderr, "the program could not be started again: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

int run(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    install_logger();

    platform::AppBuilder builder;
    for (const char* service : {"shell", "dialog", "fs", "updater", "process", "notification", "window-state"})
        builder.service(service);
    builder.invoke_handler(commands::dispatch_command);
    builder.manage(std::make_shared<store::DatabaseManager>());
    builder.on_window_event(on_close_requested);
    builder.on_termination_signal(exit_after_flush());
    builder.setup([start](platform::App& app) { setup(app, start); });

    platform::Context context = build_context_on_own_thread();
    // Before the toolkit takes its own options out of the command line.
    auto updater = make_updater(context, argc, argv);
    builder.manage(updater);

    try {
        auto backend = platform::make_gtk_backend(&argc, &argv);
        auto data_dir = platform::application_data_dir(context.identity.identifier);
        // Nothing the writer does could be kept without it: no stand-in folder.
        if (auto made = platform::make_data_dir(data_dir); !made) {
            std::fprintf(stderr, "%s (%s)\n", made.error().c_str(), data_dir.c_str());
            return 1;
        }
        auto app = builder.build(std::move(context), std::move(backend), data_dir);
        int code = app->backend().run();
        auto relaunch = updater->take_restart();
        // Every window is gone and the store released before the new program starts.
        app.reset();
        return relaunch ? start_again(*relaunch) : code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error while running the application: %s\n", e.what());
        return 1;
    }
}

}  // namespace qs::shell
