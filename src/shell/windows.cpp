/*
 * Opens, reuses and closes detached windows, and backs up close requests with a delayed destroy in
 * case the page never answers. Opening hands the build to the main thread and waits for its
 * result. A close request arms a timer tied to that one window and its close generation, so a page
 * that keeps its window open disarms it. Termination signals close all windows together under a
 * separate time limit.
 */
#include "shell/windows.h"

#include <chrono>
#include <future>

#include "config/app_config.h"
#include "shell/logging.h"

namespace qs::shell {

using platform::App;

// An unknown label is no error: it gets the plain product title and the common 1100 by 780 size.
DetachedLayout detached_layout(const std::string& label) {
    const std::string product = config::kProductName;
    const std::string dash = " \u2014 ";
    if (label == "detached-ai-panel") return {product + dash + "AI & Comments", 420, 720, 320, 480};
    if (label == "detached-planning") return {product + dash + "Planning", 1100, 780, 640, 480};
    if (label == "detached-comments") return {product + dash + "Comments", 1100, 780, 640, 480};
    if (label == "detached-canvas") return {product + dash + "Canvas", 1100, 780, 640, 480};
    if (label == "detached-codex") return {product + dash + "Codex", 1100, 780, 640, 480};
    return {product, 1100, 780, 640, 480};
}

// A label shorter than nine bytes simply compares unequal; starting at position 0 cannot throw.
bool is_detached_label(const std::string& label) { return label.compare(0, 9, "detached-") == 0; }

namespace {

// A route is a path on our own origin: no scheme, no host, no way out.
bool is_own_route(const std::string& route) {
    if (route.empty() || route.front() != '/') return false;
    // Browsers can read "//host" and "/\host" as another host although both begin with a slash.
    // "/" alone passes.
    if (route.size() > 1 && (route[1] == '/' || route[1] == '\\')) return false;
    // A colon is refused anywhere, so "/scene?t=10:30" fails too.
    return route.find(':') == std::string::npos && route.find('\\') == std::string::npos;
}

void reuse(platform::Window& window) {
    window.focus();
    window.show();
}

// Destroys this very window after `delay`, on the main thread; a window that
// has gone meanwhile, been replaced under its label, or that its page chose to
// keep open, is left alone.
void destroy_later(App& app, const std::shared_ptr<platform::Window>& window, std::chrono::milliseconds delay,
                   const char* line) {
    // Weak, so the timer does not keep a closed window alive. It follows the object and not the
    // label, so a successor with the same label is not hit.
    std::weak_ptr<platform::Window> weak = window;
    auto armed = window->close_generation();
    app.after(delay, [weak, line, armed] {
        auto w = weak.lock();
        if (w && w->close_generation() != armed) return;  // the page kept it open
        log().info("{}", line);
        if (w && !w->is_destroyed()) w->destroy();
    });
}

}  // namespace

Result<void> build_detached_window(App& app, const std::string& label, const std::string& route) {
    auto layout = detached_layout(label);
    log().info("[detach] {}", fmt::format("builder created label={} title={} size={}x{}", label, layout.title,
                                          layout.width, layout.height));
    if (!is_own_route(route)) return fail("failed to open detached window: route is not a path of the application");
    platform::WindowSpec spec;
    spec.label = label;
    spec.route = route;
    spec.title = layout.title;
    spec.width = layout.width;
    spec.height = layout.height;
    spec.min_width = layout.min_width;
    spec.min_height = layout.min_height;
    log().info("[detach] {}", "build starting");
    auto built = app.create_window(spec);
    if (built) {
        log().info("[detach] {}", "build returned");
        built.value()->focus();
        log().info("[detach] {}", "focus set");
        return {};
    }
    // Another open may have taken the label since the caller looked. This case is recognised by
    // the error's wording, so the two texts must stay in step. If that window has gone again, the
    // error is returned.
    if (built.error().find("already exists") != std::string::npos) {
        if (auto existing = app.window(label)) {
            log().info("[detach] {}", fmt::format("build race \u2014 reuse existing label={}", label));
            reuse(*existing);
            return {};
        }
    }
    return fail("failed to open detached window: " + built.error());
}

Result<void> open_detached_window(App& app, const std::string& label, const std::string& route) {
    log().info("[detach] {}", fmt::format("open_detached_window enter label={} route={}", label, route));
    // A window found here keeps its present route, and success is answered without waiting for the
    // focus.
    if (auto existing = app.window(label)) {
        log().info("[detach] {}", fmt::format("reuse existing window label={}", label));
        app.run_on_main([existing] { reuse(*existing); });
        return {};
    }
    platform::OneShot<Result<void>> channel;
    log().info("[detach] {}", "scheduling build_detached_window on main thread");
    app.run_on_main([&app, label, route, sender = channel.sender] {
        log().info("[detach] {}", "main-thread closure entered");
        auto result = build_detached_window(app, label, route);
        log().info("[detach] {}", fmt::format("main-thread build finished ok={}", result.ok()));
        sender->set_value(std::move(result));
    });
    log().info("[detach] {}", "awaiting main-thread build result");
    try {
        // Blocks until the main thread has delivered the result, so this must run on another
        // thread.
        auto result = channel.receiver.get();
        log().info("[detach] {}", fmt::format("open_detached_window done ok={}", result.ok()));
        return result;
    } catch (const std::future_error& e) {
        return fail(std::string("detached window build never responded: ") + e.what());
    }
}

Result<void> close_detached_window(App& app, const std::string& label, const std::string& caller) {
    log().info("[detach] {}", fmt::format("close_detached_window label={}", label));
    auto window = app.window(label);
    if (!window) {
        log().info("[detach] {}", "close_detached_window: no window");
        return {};
    }
    // "detached-codex" asked for by its own page is destroyed at once; asked for by another page,
    // it gets a close request and goes through `on_close_requested`.
    if (label != caller || !is_detached_label(label)) {
        log().info("[detach] {}", fmt::format("close_detached_window: asking {} to save first", label));
        window->close();
        return {};
    }
    window->destroy();
    log().info("[detach] {}", "close_detached_window destroyed");
    return {};
}

void on_close_requested(App& app, platform::WindowEvent& event) {
    if (event.kind != platform::WindowEvent::Kind::CloseRequested) return;
    auto window = app.window(event.label);
    if (is_detached_label(event.label)) {
        event.prevent_close = true;
        log().info("[detached-close] emitting flush-before-close to {}", event.label);
        // The page is told it has 1500 ms, while the destroy comes at 1700 ms, a margin of 200 ms.
        app.emit_to(event.label, "xwin:flush-before-close", kDetachedFlushBudget.count());
        if (window) {
            // Comes before `destroy_later`, which samples the close generation: a change made by
            // this call has to be in the sample, or the timer would take it for a page keeping its
            // window open.
            window->begin_closing();
            destroy_later(app, window, kDetachedCloseDelay, "[detached-close] flush window elapsed, forcing destroy");
        }
        return;
    }
    log().info("[close-watchdog] CloseRequested received, arming 3s force-destroy");
    // The close itself is not prevented here; the timer only matters if the window is still there
    // after 3000 ms.
    if (window) destroy_later(app, window, kCloseWatchdog, "[close-watchdog] 3s elapsed, forcing window.destroy()");
}

platform::SignalHandler exit_after_flush() {
    // Shared by all copies of the handler and never reset, so a second signal cannot start another
    // round or another timer.
    auto under_way = std::make_shared<bool>(false);
    return [under_way](App& app, int signal) {
        const char* name = platform::termination_signal_name(signal);
        if (*under_way) {
            log().info("[shutdown] {} received again; the windows are still saving", name);
            return;
        }
        *under_way = true;
        log().info("[shutdown] {} received; every window saves, then the program ends", name);
        // The other windows first: if the main window goes at once (its page
        // holds no close), they are already saving and are left to finish.
        app.close_every_window();
        // Unlike `destroy_later`, this ignores the close generation, so a page that kept its
        // window open is ended as well.
        app.after(kCloseWatchdog, [&app] {
            auto left = app.windows();
            if (left.empty()) return;
            log().info("[shutdown] 3s elapsed, ending with {} window(s) still open", left.size());
            for (auto& window : left) window->destroy();
        });
    };
}

}  // namespace qs::shell
