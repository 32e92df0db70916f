/*
 * Runs the app on GTK and WebKitGTK: one backend holds the main loop, the web context and the
 * window-state store, and each handle ties a GTK window to its web view. make_gtk_backend prepares
 * GTK, attach sets up the web context, and run starts the loop, whose first idle callback creates
 * the windows. Page messages go from on_message to handle_page_message, and answers return on the
 * main thread. A closing window passes on_delete and then on_destroy, which records its geometry,
 * gives up the handle's hold on itself and tells the app.
 */
#include "platform/gtk/gtk_backend.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/bridge.h"
#include "platform/data_dir.h"
#include "platform/gtk/painting.h"
#include "platform/gtk/scheme_handler.h"
#include "platform/gtk/webext/host.h"
#include "platform/services/gtk_save_dialog.h"
#include "platform/window_state.h"

namespace qs::platform {

namespace {

// Carries a closure through GLib's plain data pointer. The source's destroy notify, free_posted,
// deletes it, so run_posted must not.
struct PostedClosure {
    MainClosure work;
};

gboolean run_posted(gpointer data) {
    static_cast<PostedClosure*>(data)->work();
    return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<PostedClosure*>(data); }

bool inspector_requested() {
    // Only the presence of either variable counts, not its value.
    return std::getenv("WEBKIT_INSPECTOR_HTTP_SERVER") || std::getenv("WEBKIT_INSPECTOR_SERVER");
}

// The engine gives each scrolled box a layer of its own, painted over the
// box's whole scrolled height: a 10,000-word scene kept about 75 MB of
// painting alive, and typing in it grew that further. Scrolled boxes are
// painted with the page instead, only where they show.
void paint_scrolled_boxes_with_the_page(WebKitSettings* settings) {
    constexpr const char* kLayeredScrolling = "AsyncOverflowScrolling";
    bool found = false;
    // The list is ours to release but its entries are borrowed, so a feature must be used before
    // the unref below.
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features) && !found; ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        found = g_str_equal(webkit_feature_get_identifier(feature), kLayeredScrolling);
        if (found) webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
    if (!found) g_warning("this engine has no %s feature: scrolled boxes keep layers of their own", kLayeredScrolling);
}

class GtkBackend;

// The widget pointers are set in build and cleared together in on_destroy. After that the handle
// is an empty shell: its window calls do nothing, so a shared pointer still held elsewhere stays
// usable. is_destroyed tests window_, so it also answers true before build.
class GtkWindowHandle final : public Window, public std::enable_shared_from_this<GtkWindowHandle> {
public:
    GtkWindowHandle(GtkBackend& backend, App& app, WindowSpec spec) : backend_(backend), app_(app), spec_(std::move(spec)) {}

    void build(WebKitWebContext* context, WindowStateStore& states);

    const std::string& label() const override { return spec_.label; }
    void show() override {
        if (window_) gtk_widget_show_all(window_);
    }
    void focus() override {
        if (window_) gtk_window_present(GTK_WINDOW(window_));
    }
    void close() override {
        // GTK queues the delete event, so on_delete runs later from the main loop, not inside this
        // call.
        if (window_) gtk_window_close(GTK_WINDOW(window_));
    }
    void destroy() override {
        // Skips on_delete, so neither the handler nor the page can refuse. on_destroy runs before
        // this returns, and window_ is null afterwards.
        if (window_) gtk_widget_destroy(window_);
    }
    void hide() override {
        if (window_) gtk_widget_hide(window_);
    }
    // A destroyed window does not count as hidden.
    bool is_hidden() const override { return window_ && !gtk_widget_get_visible(window_); }
    bool is_destroyed() const override { return window_ == nullptr; }
    void* native_web_view() const override { return view_; }

    void deliver(const std::string& event, const std::string& payload);

private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean on_state(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer self);
    static gboolean on_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
    static gboolean on_user_message(WebKitWebView*, WebKitUserMessage*, gpointer self);

    GtkBackend& backend_;
    App& app_;
    WindowSpec spec_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    // A placeholder until build puts the starting geometry in.
    GeometryTracker geometry_{WindowGeometry{}};
    // Borrowed from the backend, which owns the store.
    WindowStateStore* states_ = nullptr;
    // Keeps the handle alive while GTK can still call back into it.
    std::shared_ptr<GtkWindowHandle> self_;
};

class GtkBackend final : public Backend {
public:
    // The constructing thread is taken as the main thread, so the backend must be made on the
    // thread that later calls run.
    GtkBackend() : main_thread_(std::this_thread::get_id()) {}

    void attach(App& app) override {
        app_ = &app;
        states_ = std::make_unique<WindowStateStore>(app.data_dir() / ".window-state.json");
        auto engine = web_engine_dir(app.data_dir());
        auto* manager = webkit_website_data_manager_new("base-data-directory", (engine / "data").c_str(),
                                                        "base-cache-directory", (engine / "cache").c_str(), nullptr);
        context_ = webkit_web_context_new_with_website_data_manager(manager);
        // The context holds its own reference to the manager.
        g_object_unref(manager);
        // Done before any window exists, because build loads its page through this scheme unless a
        // development address is set.
        register_app_scheme(context_, app);
        std::vector<std::string> own_origins{app_origin()};
        if (const auto& dev = app.context().dev_url) {
            // Stripping the slashes leaves a bare origin, in the same form as app_origin().
            std::string origin = *dev;
            while (!origin.empty() && origin.back() == '/') origin.pop_back();
            own_origins.push_back(origin);
        }
        // Our pages' localStorage is the program's own store, not the engine's.
        local_storage_lock_ = localstore::attach_local_storage(context_, app.data_dir(), own_origins);
    }

    int run() override {
        // Windows are made in the first idle callback, and the setup hook runs
        // in the same callback, so it comes before any page can send a message.
        g_idle_add_full(G_PRIORITY_HIGH, [](gpointer self) -> gboolean {
            static_cast<GtkBackend*>(self)->start();
            return G_SOURCE_REMOVE;
        }, this, nullptr);
        // Delivered on the main loop. The sources stay for the whole run, so a
        // second signal reaches the handler too instead of ending the process
        // in the middle of the windows' saves.
        std::vector<guint> signal_sources;
        for (const auto& signal : kTerminationSignals)
            signal_sources.push_back(g_unix_signal_add_full(
                G_PRIORITY_HIGH, signal.number, on_termination_signal, new PendingSignal{this, signal.number},
                [](gpointer data) { delete static_cast<PendingSignal*>(data); }));
        // Blocks until quit ends the loop.
        gtk_main();
        // Removing a source also frees its PendingSignal through the destroy notify. The sources
        // are still there to remove because on_termination_signal answers G_SOURCE_CONTINUE.
        for (guint source : signal_sources) g_source_remove(source);
        states_->save();
        return exit_code_;
    }

    void quit(int code) override {
        // The code is stored first, and run returns it once the loop has ended. gtk_main_quit
        // needs a running loop, hence the level check.
        exit_code_ = code;
        if (gtk_main_level() > 0) gtk_main_quit();
    }

    void post(MainClosure work) override {
        // GLib runs the work at once if the calling thread already owns the main context;
        // otherwise it queues the work for the main loop.
        g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_posted, new PostedClosure{std::move(work)},
                                   free_posted);
    }

    void after(std::chrono::milliseconds delay, MainClosure work) override {
        // The delay must not be negative: cast to an unsigned 32-bit count, -1 ms would become
        // 4294967295 ms.
        g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_posted,
                           new PostedClosure{std::move(work)}, free_posted);
    }

    bool on_main_thread() const override { return std::this_thread::get_id() == main_thread_; }

    Result<std::shared_ptr<Window>> build_window(const WindowSpec& spec) override {
        // The handle has to belong to a shared pointer before build runs, because build calls
        // shared_from_this.
        auto handle = std::make_shared<GtkWindowHandle>(*this, *app_, spec);
        handle->build(context_, *states_);
        return std::shared_ptr<Window>(handle);
    }

    void deliver_event(Window& window, const std::string& event, const std::string& payload_json) override {
        // The cast holds because build_window makes no other kind of window.
        static_cast<GtkWindowHandle&>(window).deliver(event, payload_json);
    }

    int monitor_count() const override {
        GdkDisplay* display = gdk_display_get_default();
        return display ? gdk_display_get_n_monitors(display) : 0;
    }

    void choose_save_path(const std::string& label, const services::SaveDialogRequest& request,
                          services::SaveDialogAnswer answer) override {
        auto window = app_->window(label);
        // The pointer is null once the window is destroyed, even if the registry still lists it,
        // so both cases end in the same failure.
        auto* view = window ? static_cast<GtkWidget*>(window->native_web_view()) : nullptr;
        if (!view) return answer(fail("the window is gone"));
        GtkWidget* top = gtk_widget_get_toplevel(view);
        // A view outside any window is its own top level; the dialog then opens without a parent.
        services::show_gtk_save_dialog(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, request, std::move(answer));
    }

    void window_gone(const std::string& label) {
        // Saved before the app is told, so the geometry on_destroy has just remembered is handed
        // to the store's save even when this was the last window.
        states_->save();
        app_->window_gone(label);
    }

private:
    // What the C callback needs to find its way back to the app; one is allocated per signal
    // source.
    struct PendingSignal {
        GtkBackend* backend;
        int number;
    };

    static gboolean on_termination_signal(gpointer data) {
        auto* pending = static_cast<PendingSignal*>(data);
        pending->backend->app_->handle_termination_signal(pending->number);
        return G_SOURCE_CONTINUE;
    }

    void start() {
        for (const auto& spec : app_->context().windows) {
            auto built = app_->create_window(spec);
            // A window that fails is reported and skipped; the remaining windows and the setup
            // hook still get their turn.
            if (!built) g_printerr("failed to create window %s: %s\n", spec.label.c_str(), built.error().c_str());
        }
        app_->run_setup();
    }

    App* app_ = nullptr;
    std::thread::id main_thread_;
    WebKitWebContext* context_ = nullptr;
    std::unique_ptr<localstore::StoreLock> local_storage_lock_;
    std::unique_ptr<WindowStateStore> states_;
    int exit_code_ = 0;
};

void GtkWindowHandle::build(WebKitWebContext* context, WindowStateStore& states) {
    states_ = &states;
    // From here the handle owns itself, a cycle that on_destroy breaks by moving self_ out.
    // Without that step it would never be freed.
    self_ = shared_from_this();

    content_ = webkit_user_content_manager_new();
    auto* api = webkit_user_script_new(page_api_script(spec_.label).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, api);
    // The manager keeps its own reference to the script, so ours can go.
    webkit_user_script_unref(api);
    auto* relay = webkit_user_script_new_for_world(relay_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld,
                                                   nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, relay);
    webkit_user_script_unref(relay);
    // Registered in the relay's world only: page scripts, and frames of
    // other origins, cannot reach the handler directly.
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, kMessageHandler, kBridgeWorld);
    // The signal's detail is the handler name, so on_message hears only messages posted to that
    // handler.
    std::string signal = std::string("script-message-with-reply-received::") + kMessageHandler;
    g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_message), this);

    // Context and content manager can only be given while the view is constructed, so the scripts
    // and the handler are prepared first.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         content_, nullptr));
    g_object_unref(content_);  // the view holds it now
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, inspector_requested() || app_.context().dev_url);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    paint_scrolled_boxes_with_the_page(settings);
    // Console lines ("App bootstrap complete" among them) go to the program's log.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_policy), this);
    g_signal_connect(view_, "user-message-received", G_CALLBACK(on_user_message), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), spec_.title.c_str());
    // The normal size is set even for a window that starts maximised: it is
    // the size the window returns to, and the one remembered for it.
    const WindowGeometry start = starting_geometry(spec_.width, spec_.height, spec_.maximized, states.recall(spec_.label));
    // Starts from the geometry the window is about to get, so on_destroy has real values to
    // remember even if no configure event ever came.
    geometry_ = GeometryTracker(start);
    // Without a remembered position the placing is left to the window manager.
    if (start.has_position) gtk_window_move(GTK_WINDOW(window_), start.x, start.y);
    gtk_window_set_default_size(GTK_WINDOW(window_), start.width, start.height);
    if (spec_.min_width || spec_.min_height) {
        GdkGeometry hints{};
        // A bound that is not set is passed as 0: a minimum width of 400 alone gives 400 by 0.
        hints.min_width = static_cast<int>(spec_.min_width.value_or(0));
        hints.min_height = static_cast<int>(spec_.min_height.value_or(0));
        gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (start.maximized) gtk_window_maximize(GTK_WINDOW(window_));
    // The container takes over the view's floating reference, so the view now goes when the window
    // does.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    // Connected before the window is shown, so the first size and state events reach the tracker.
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_state), this);

    // page_url adds a missing slash itself, but the development address needs one here;
    // "index.html" becomes "/index.html" both ways.
    std::string url = app_.context().dev_url ? *app_.context().dev_url + "/" + spec_.route : page_url(spec_.route);
    webkit_web_view_load_uri(view_, url.c_str());
    if (spec_.visible) gtk_widget_show_all(window_);
    // Presenting would make a hidden window appear, so focus is honoured only for a visible one.
    if (spec_.focus && spec_.visible) gtk_window_present(GTK_WINDOW(window_));
}

void GtkWindowHandle::deliver(const std::string& event, const std::string& payload) {
    // The script below runs in the relay's world, where __qsDeliverEvent is defined. If the relay
    // has not run yet, its `if` drops the event without an error.
    if (!view_) return;
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "name", "s", event.c_str());
    g_variant_dict_insert(&args, "payload", "s", payload.c_str());
    // The event travels as arguments, never spliced into script text.
    webkit_web_view_call_async_javascript_function(view_, "if (window.__qsDeliverEvent) __qsDeliverEvent(name, payload);",
                                                   -1, g_variant_dict_end(&args), kBridgeWorld, nullptr, nullptr,
                                                   nullptr, nullptr);
}

// Answering TRUE keeps the window and FALSE lets GTK destroy it, which leads to on_destroy. The
// app's handler decides first, and if it prevents the close, no event is sent from here. If it
// lets the close through but the page holds close requests, the window stays and the page is asked
// instead.
gboolean GtkWindowHandle::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    WindowEvent event{WindowEvent::Kind::CloseRequested, w->spec_.label};
    w->app_.handle_window_event(event);
    if (!event.prevent_close && w->close_requests_held()) {
        event.prevent_close = true;
        w->deliver(kCloseRequestedEvent, "null");
    }
    return event.prevent_close ? TRUE : FALSE;
}

void GtkWindowHandle::on_destroy(GtkWidget*, gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    w->states_->remember(w->spec_.label, w->geometry_.geometry());
    // Something else may still hold the content manager, so its signals are cut off before the
    // handle they point to can be freed.
    if (w->content_) g_signal_handlers_disconnect_by_data(w->content_, w);
    // Cleared before the app's handler runs, so inside it is_destroyed is already true and deliver
    // does nothing.
    w->window_ = nullptr;
    w->view_ = nullptr;
    w->content_ = nullptr;
    WindowEvent event{WindowEvent::Kind::Destroyed, w->spec_.label};
    w->app_.handle_window_event(event);
    // App::window_gone erases the registry's pointer and then still reads the label, which is a
    // reference into this handle; `keep` has to outlast that call.
    auto keep = std::move(w->self_);  // released when this callback returns
    w->backend_.window_gone(w->spec_.label);
}

gboolean GtkWindowHandle::on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    int x = 0, y = 0, width = 0, height = 0;
    // Read back from GTK rather than from the event, so the values are in the same terms that
    // build hands to gtk_window_move and the default size.
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    GdkWindow* surface = gtk_widget_get_window(widget);
    // Without a GDK window yet, the state counts as neither maximised nor fullscreen.
    GdkWindowState state = surface ? gdk_window_get_state(surface) : GdkWindowState(0);
    w->geometry_.configured(x, y, width, height, state & GDK_WINDOW_STATE_MAXIMIZED,
                            state & GDK_WINDOW_STATE_FULLSCREEN);
    // FALSE lets GTK go on with its own handling of the event.
    return FALSE;
}

gboolean GtkWindowHandle::on_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    w->geometry_.state_changed(event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED,
                               event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN);
    return FALSE;
}

gboolean GtkWindowHandle::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                     gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    if (!w->view_) return FALSE;
    if (!jsc_value_is_string(value)) {
        webkit_script_message_reply_return_error_message(reply, "invalid message: not a string");
        return TRUE;
    }
    char* text = jsc_value_to_string(value);
    const char* uri = webkit_web_view_get_uri(w->view_);
    // The answer may come after this callback has returned, so context and reply each get a
    // reference, dropped once the answer is sent. The balance depends on `answer` being called
    // exactly once.
    JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    // The closure captures the app and not the handle, since the window may be gone when a late
    // answer arrives.
    App* app = &w->app_;
    handle_page_message(*app, w->spec_.label, uri ? uri : "", text, [app, reply, js](std::string envelope) {
        // An answer can come from another thread, while the WebKit objects are to be used on the
        // GTK thread.
        app->run_on_main([reply, js, envelope = std::move(envelope)] {
            JSCValue* answer = jsc_value_new_string(js, envelope.c_str());
            webkit_script_message_reply_return_value(reply, answer);
            g_object_unref(answer);
            webkit_script_message_reply_unref(reply);
            g_object_unref(js);
        });
    });
    // Safe to free while an answer is pending: handle_page_message parses the text into its own
    // values before it passes anything on.
    g_free(text);
    return TRUE;
}

gboolean GtkWindowHandle::on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    // Responses are left to WebKit's default. The cast below also depends on this return, because
    // a response decision is of another type.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    std::string uri = webkit_uri_request_get_uri(request);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (is_own_page(w->app_, uri) || uri == "about:blank" || uri.rfind("about:srcdoc", 0) == 0)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Anything else leaves the program: web links go to the system browser
    // when the writer followed them, the rest is refused.
    bool web = uri.rfind("https://", 0) == 0 || uri.rfind("http://", 0) == 0;
    if (web && webkit_navigation_action_is_user_gesture(action))
        g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean GtkWindowHandle::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    auto* w = static_cast<GtkWindowHandle*>(self);
    // FALSE leaves a message of another kind to WebKit's default handling.
    if (!localstore::is_change_message(message)) return FALSE;
    // The `storage` event goes to every window but the one that made the change.
    for (const auto& other : w->app_.windows()) {
        auto* view = static_cast<WebKitWebView*>(other->native_web_view());
        // A destroyed window may still be listed, but its view is null and it is passed over.
        if (view && view != w->view_) localstore::forward_change(message, view);
    }
    return TRUE;
}

}  // namespace

std::unique_ptr<Backend> make_gtk_backend(int* argc, char*** argv) {
    // X11 is what the virtual display speaks, and it lets window positions be restored.
    if (!std::getenv("GDK_BACKEND")) g_setenv("GDK_BACKEND", "x11", FALSE);
    if (!gtk_init_check(argc, argv)) throw std::runtime_error("cannot open a display");
    prefer_cpu_painting_without_gpu();
    // Made on the thread that initialised GTK, which the constructor records as the main thread.
    return std::make_unique<GtkBackend>();
}

}  // namespace qs::platform
