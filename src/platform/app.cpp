/*
 * Keeps the registry of open windows and routes work, events and page calls between the backend
 * and the handlers the builder collected. Events, delayed work and exits pass through run_on_main,
 * so they may start on another thread, while a mutex guards the registry itself. The builder
 * copies state and handlers into the app and attaches the backend last. A closing window comes
 * back from the backend as window_gone, which ends the loop once the registry is empty.
 */
#include "platform/app.h"

#include <algorithm>
#include <csignal>

#include "platform/bridge.h"

namespace qs::platform {

bool is_valid_label(const std::string& label) {
    if (label.empty() || label.size() > 64) return false;
    // Explicit ASCII ranges keep the result independent of the locale; a UTF-8 "é" fails on its
    // first byte, 0xC3.
    return std::all_of(label.begin(), label.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

App::App(Context context, std::unique_ptr<Backend> backend, std::filesystem::path data_dir)
    : context_(std::move(context)), backend_(std::move(backend)), data_dir_(std::move(data_dir)) {}

App::~App() {
    std::lock_guard lock(windows_mutex_);
    windows_.clear();
}

std::shared_ptr<Window> App::window(const std::string& label) const {
    std::lock_guard lock(windows_mutex_);
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Window>> App::windows() const {
    // The copy shares ownership, so callers can close windows, and so change the registry, while
    // looping over it without the lock.
    std::lock_guard lock(windows_mutex_);
    std::vector<std::shared_ptr<Window>> all;
    for (const auto& [label, w] : windows_) all.push_back(w);
    return all;
}

Result<std::shared_ptr<Window>> App::create_window(const WindowSpec& spec) {
    if (!is_valid_label(spec.label)) return fail("window label `" + spec.label + "` is not valid");
    {
        // The lock covers the check but not the build, because the mutex is not recursive and a
        // backend that looked up a window while building would block. Staying on the main thread
        // is what keeps two calls with one label from both passing.
        std::lock_guard lock(windows_mutex_);
        if (windows_.count(spec.label)) return fail("a window with label `" + spec.label + "` already exists");
    }
    auto built = backend_->build_window(spec);
    if (!built) return built;
    std::lock_guard lock(windows_mutex_);
    windows_[spec.label] = built.value();
    return built;
}

const TerminationSignal kTerminationSignals[3] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

const char* termination_signal_name(int number) {
    for (const auto& signal : kTerminationSignals)
        if (signal.number == number) return signal.name;
    return "signal";
}

void App::window_gone(const std::string& label) {
    {
        // Erased in a scope of its own, since windows() below locks the same mutex.
        std::lock_guard lock(windows_mutex_);
        windows_.erase(label);
    }
    if (label == "main") {
        for (auto& w : windows()) {
            if (w->closing()) continue;  // already saving; it goes by itself
            w->hide();
            w->close();
        }
    }
    // If "main" was the only window, the loop above finds nothing and the program quits here at
    // once with code 0.
    if (windows().empty()) backend_->quit(0);
}

void App::close_every_window() {
    auto main = window("main");
    for (auto& w : windows())
        if (w != main) w->close();
    if (main) main->close();
}

void App::run_on_main(MainClosure work) {
    // On the main thread the work runs before this returns, so a caller must not hold
    // windows_mutex_ if the work looks up windows.
    if (backend_->on_main_thread())
        work();
    else
        backend_->post(std::move(work));
}

void App::after(std::chrono::milliseconds delay, MainClosure work) {
    // The backend accepts timers on the main thread only. From another thread the delay therefore
    // starts counting when the posted closure runs, not at this call.
    run_on_main([this, delay, work = std::move(work)]() mutable { backend_->after(delay, std::move(work)); });
}

bool App::on_main_thread() const { return backend_->on_main_thread(); }

void App::emit_all(const std::string& event, const json& payload) {
    // Written out on the calling thread, so the payload need not outlive the call. Invalid UTF-8
    // becomes a replacement character instead of an exception.
    auto text = payload.dump(-1, ' ', false, json::error_handler_t::replace);
    run_on_main([this, event, text] {
        for (auto& w : windows())
            if (!w->is_destroyed()) backend_->deliver_event(*w, event, text);
    });
}

void App::emit_to(const std::string& label, const std::string& event, const json& payload) {
    auto text = payload.dump(-1, ' ', false, json::error_handler_t::replace);
    run_on_main([this, label, event, text] {
        if (auto w = window(label); w && !w->is_destroyed()) backend_->deliver_event(*w, event, text);
    });
}

void App::exit(int code) {
    run_on_main([this, code] { backend_->quit(code); });
}

void App::allow_write_target(const std::filesystem::path& path) {
    std::lock_guard lock(targets_mutex_);
    // Normalising works on the text alone: "/a/b/../c.txt" and "/a/./c.txt" are both kept as
    // "/a/c.txt", so either spelling matches later.
    write_targets_.push_back(path.lexically_normal());
}

bool App::is_write_target(const std::filesystem::path& path) const {
    std::lock_guard lock(targets_mutex_);
    auto wanted = path.lexically_normal();
    return std::find(write_targets_.begin(), write_targets_.end(), wanted) != write_targets_.end();
}

bool App::handle_invocation(Invocation& call) {
    if (!command_handler_) return false;
    call.app = this;
    return command_handler_(call);
}

void App::handle_window_event(WindowEvent& event) {
    if (window_event_handler_) window_event_handler_(*this, event);
}

// Without a handler the exit code follows the shell convention: SIGTERM, 15, gives 143.
void App::handle_termination_signal(int signal) {
    if (signal_handler_)
        signal_handler_(*this, signal);
    else
        exit(128 + signal);
}

void App::run_setup() {
    if (setup_hook_) setup_hook_(*this);
}

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::service(std::string name) {
    services_.push_back(std::move(name));
    return *this;
}

AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
    command_handler_ = std::move(handler);
    return *this;
}

AppBuilder& AppBuilder::on_window_event(WindowEventHandler handler) {
    window_event_handler_ = std::move(handler);
    return *this;
}

AppBuilder& AppBuilder::on_termination_signal(SignalHandler handler) {
    signal_handler_ = std::move(handler);
    return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
    setup_hook_ = std::move(hook);
    return *this;
}

std::unique_ptr<App> AppBuilder::build(Context context, std::unique_ptr<Backend> backend,
                                       std::filesystem::path data_dir) {
    auto app = std::make_unique<App>(std::move(context), std::move(backend), std::move(data_dir));
    app->states_ = states_;
    app->services_ = services_;
    app->command_handler_ = command_handler_;
    app->window_event_handler_ = window_event_handler_;
    app->signal_handler_ = signal_handler_;
    app->setup_hook_ = setup_hook_;
    // Attached last, so the backend meets an app whose state and handlers are already in place.
    app->backend_->attach(*app);
    return app;
}

}  // namespace qs::platform
