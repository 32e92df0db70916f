#pragma once
// The application shell: managed state, the command handler, the window-event
// handler, the setup hook, windows by label and events to their pages. One
// backend (GTK + WebKitGTK on the desktop, headless in tests) does the work.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/context.h"
#include "platform/invocation.h"
#include "platform/main_thread.h"
#include "platform/result.h"
#include "platform/runtime.h"
#include "platform/services/save_dialog.h"

namespace qs::platform {

class Backend;
class App;

// A window event the handler sees; a close request can be cancelled.
struct WindowEvent {
    enum class Kind { CloseRequested, Destroyed };
    Kind kind;
    std::string label;
    bool prevent_close = false;
};

using WindowEventHandler = std::function<void(App&, WindowEvent&)>;
using SetupHook = std::function<void(App&)>;
// Called on the main thread for each termination signal (see kTerminationSignals).
using SignalHandler = std::function<void(App&, int signal)>;

// The signals that end the program from outside (logout, shutdown, a
// terminal's Ctrl+C or hang-up): SIGTERM, SIGINT and SIGHUP. The backend
// turns each into a call of the handler instead of ending the process.
struct TerminationSignal {
    int number;
    const char* name;
};
extern const TerminationSignal kTerminationSignals[3];
const char* termination_signal_name(int number);

// The native side of one window: what the shell can do with it.
class Window {
public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    // Raises a close request, as the title bar's close button does.
    virtual void close() = 0;
    virtual void destroy() = 0;
    // Out of the writer's sight; the page keeps running.
    virtual void hide() = 0;
    virtual bool is_hidden() const = 0;
    virtual bool is_destroyed() const = 0;
    // The backend's web view (WebKitWebView* on the desktop), or null.
    virtual void* native_web_view() const = 0;

    // Once the page listens for close requests, a close request that the
    // window-event handler let through is held and handed to the page as
    // "window:close-requested"; the page then destroys the window itself.
    void hold_close_requests() { close_held_ = true; }
    bool close_requests_held() const { return close_held_; }

    // Each close request arms a forced destroy; the page disarms the pending
    // ones when it keeps the window open (its final save failed and the
    // writer is choosing what to do).
    std::uint64_t close_generation() const { return close_generation_; }
    void keep_open() {
        ++close_generation_;
        closing_ = false;
    }

    // A close request is being served: the page is saving and the window
    // will be destroyed (by the page, or by its timer). Set by the
    // window-event handler that holds the close.
    void begin_closing() { closing_ = true; }
    bool closing() const { return closing_; }

private:
    std::atomic<bool> close_held_{false};
    std::atomic<bool> closing_{false};
    std::atomic<std::uint64_t> close_generation_{0};
};

// The event a page that holds close requests receives.
inline constexpr const char* kCloseRequestedEvent = "window:close-requested";

class App {
public:
    App(Context context, std::unique_ptr<Backend> backend, std::filesystem::path data_dir);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const Context& context() const { return context_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    Backend& backend() { return *backend_; }
    Runtime& runtime() { return runtime_; }

    // Managed state by type: the value registered for T, or null.
    template <class T>
    T* state() const {
        auto it = states_.find(std::type_index(typeid(T)));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Window registry; safe from any thread.
    std::shared_ptr<Window> window(const std::string& label) const;
    std::vector<std::shared_ptr<Window>> windows() const;

    // Builds a window with its web view; main thread only. Fails when the
    // label is taken or not a valid label.
    Result<std::shared_ptr<Window>> create_window(const WindowSpec& spec);

    // Runs `work` on the main thread (now, if already there).
    void run_on_main(MainClosure work);
    // Runs `work` on the main thread after `delay`; from any thread.
    void after(std::chrono::milliseconds delay, MainClosure work);
    bool on_main_thread() const;

    // Events to pages: every window, or the one with `label`.
    void emit_all(const std::string& event, const json& payload);
    void emit_to(const std::string& label, const std::string& event, const json& payload);

    // Raises a close request on every window, the main window last, so each
    // page saves through its own close protocol and none is left behind it.
    void close_every_window();

    // Ends the event loop; the process then exits with `code`.
    void exit(int code = 0);

    // Paths the writer chose in the save dialog during this run: the only
    // places outside the data directory the page may write to.
    void allow_write_target(const std::filesystem::path& path);
    bool is_write_target(const std::filesystem::path& path) const;

    // --- used by the backend ---
    bool handle_invocation(Invocation& call);  // false: unknown command
    void handle_window_event(WindowEvent& event);
    void handle_termination_signal(int signal);
    // A window was destroyed. Nothing outlives the main window: once it is
    // gone every other window is closed through its own close protocol (so
    // its page saves), out of sight meanwhile; the program ends when the
    // last window is gone.
    void window_gone(const std::string& label);
    void run_setup();

private:
    friend class AppBuilder;

    Context context_;
    std::unique_ptr<Backend> backend_;
    std::filesystem::path data_dir_;
    Runtime runtime_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
    std::vector<std::string> services_;
    CommandHandler command_handler_;
    WindowEventHandler window_event_handler_;
    SignalHandler signal_handler_;
    SetupHook setup_hook_;

    mutable std::mutex windows_mutex_;
    std::map<std::string, std::shared_ptr<Window>> windows_;

    mutable std::mutex targets_mutex_;
    std::vector<std::filesystem::path> write_targets_;
};

class AppBuilder {
public:
    AppBuilder();

    // Shell services in the order they are registered.
    AppBuilder& service(std::string name);
    AppBuilder& invoke_handler(CommandHandler handler);
    AppBuilder& on_window_event(WindowEventHandler handler);
    AppBuilder& on_termination_signal(SignalHandler handler);
    AppBuilder& setup(SetupHook hook);

    // Registers one value of type T; a second value of the same type is refused.
    template <class T>
    bool manage(std::shared_ptr<T> value) {
        auto key = std::type_index(typeid(T));
        if (states_.count(key)) return false;
        states_.emplace(key, std::static_pointer_cast<void>(std::move(value)));
        return true;
    }

    const std::vector<std::string>& services() const { return services_; }

    std::unique_ptr<App> build(Context context, std::unique_ptr<Backend> backend, std::filesystem::path data_dir);

private:
    std::vector<std::string> services_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
    CommandHandler command_handler_;
    WindowEventHandler window_event_handler_;
    SignalHandler signal_handler_;
    SetupHook setup_hook_;
};

// What a backend provides. The app owns it; all methods but `post` are called
// on the main thread.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void attach(App& app) = 0;
    // Runs the event loop: creates the configured windows, calls the setup
    // hook, then serves events until `quit`. Answers the exit code.
    virtual int run() = 0;
    virtual void quit(int code) = 0;
    virtual void post(MainClosure work) = 0;  // any thread
    // Runs `work` on the main thread once `delay` has passed on the backend's
    // clock (a test's backend moves its clock itself). Main thread only.
    virtual void after(std::chrono::milliseconds delay, MainClosure work) = 0;
    virtual bool on_main_thread() const = 0;
    virtual Result<std::shared_ptr<Window>> build_window(const WindowSpec& spec) = 0;
    virtual void deliver_event(Window& window, const std::string& event, const std::string& payload_json) = 0;
    virtual int monitor_count() const { return 1; }
    // Asks the writer where to save, over the window `label`; answers once.
    virtual void choose_save_path(const std::string& label, const services::SaveDialogRequest& request,
                                  services::SaveDialogAnswer answer) {
        (void)label;
        (void)request;
        answer(fail("the save dialog is not available in this build"));
    }
};

// A label is 1 to 64 characters of letters, digits, "-" and "_".
bool is_valid_label(const std::string& label);

}  // namespace qs::platform
