// Detached windows and the close protocol on the headless backend.
#include <gtest/gtest.h>

#include "headless_app.h"

namespace {

using nlohmann::json;
using qs::testing::HeadlessApp;
using qs::testing::ok;

using std::chrono::milliseconds;

TEST(DetachedWindows, LayoutByLabel) {
    struct Case {
        const char* label;
        const char* title;
        double w, h, min_w, min_h;
    };
    const Case cases[] = {
        {"detached-codex", "Quillstead \u2014 Codex", 1100, 780, 640, 480},
        {"detached-ai-panel", "Quillstead \u2014 AI & Comments", 420, 720, 320, 480},
        {"detached-whatever", "Quillstead", 1100, 780, 640, 480},
    };
    for (const auto& c : cases) {
        auto layout = qs::shell::detached_layout(c.label);
        EXPECT_EQ(layout.title, c.title);
        EXPECT_EQ(layout.width, c.w);
        EXPECT_EQ(layout.height, c.h);
        EXPECT_EQ(layout.min_width, c.min_w);
        EXPECT_EQ(layout.min_height, c.min_h);
    }
    EXPECT_TRUE(qs::shell::is_detached_label("detached-x"));
    EXPECT_FALSE(qs::shell::is_detached_label("detached"));
    EXPECT_FALSE(qs::shell::is_detached_label("Detached-x"));
}

TEST(DetachedWindows, OpenReuseAndClose) {
    HeadlessApp app;
    EXPECT_EQ(app.invoke("open_detached_window", {{"label", "detached-codex"}, {"route", "/"}}), ok(nullptr));
    EXPECT_NE(app.app->window("detached-codex"), nullptr);
    EXPECT_EQ(app.invoke("open_detached_window", {{"label", "detached-codex"}, {"route", "/"}}), ok(nullptr));
    EXPECT_EQ(app.app->windows().size(), 2u);
    EXPECT_EQ(app.invoke("close_detached_window", {{"label", "detached-codex"}}), ok(nullptr));
    EXPECT_EQ(app.app->window("detached-codex"), nullptr);
    EXPECT_EQ(app.invoke("close_detached_window", {{"label", "detached-codex"}}), ok(nullptr));
}

TEST(DetachedWindows, RefusesBadLabelsAndForeignRoutes) {
    HeadlessApp app;
    auto bad_label = app.invoke("open_detached_window", {{"label", "bad label!"}, {"route", "/"}});
    EXPECT_EQ(bad_label["error"].get<std::string>().rfind("failed to open detached window: ", 0), 0u) << bad_label;
    for (const char* route : {"https://example.test/", "//example.test/x", "javascript:alert(1)", "x"}) {
        auto answer = app.invoke("open_detached_window", {{"label", "detached-codex"}, {"route", route}});
        EXPECT_FALSE(answer["ok"]) << route;
    }
    EXPECT_EQ(app.app->window("detached-codex"), nullptr);
}

TEST(CloseProtocol, DetachedCloseIsHeldFlushedThenDestroyed) {
    HeadlessApp app;
    app.add_window("detached-planning");
    app.app->window("detached-planning")->close();
    app.backend->pump();
    ASSERT_NE(app.app->window("detached-planning"), nullptr);  // the close was cancelled
    auto delivered = app.backend->delivered();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].event, "xwin:flush-before-close");
    EXPECT_EQ(delivered[0].payload, "1500");
    // The backend's clock moves only when the test moves it.
    app.backend->advance(milliseconds(1699));
    EXPECT_NE(app.app->window("detached-planning"), nullptr) << "destroyed before its 1.7 s";
    app.backend->advance(milliseconds(1));
    EXPECT_EQ(app.app->window("detached-planning"), nullptr);
}

TEST(CloseProtocol, TimerNeverTouchesAWindowReopenedUnderTheSameLabel) {
    HeadlessApp app;
    app.add_window("detached-canvas");
    app.app->window("detached-canvas")->close();
    app.app->window("detached-canvas")->destroy();  // the page closed itself early
    app.add_window("detached-canvas");              // and the writer detached it again
    app.backend->advance(milliseconds(1700));
    EXPECT_NE(app.app->window("detached-canvas"), nullptr);
}

}  // namespace

namespace {

TEST(CloseProtocol, MainWindowCloseIsHeldForAPageThatListens) {
    qs::testing::HeadlessApp app;
    auto main = app.app->window("main");
    main->close();  // nobody listens: the close goes ahead
    EXPECT_EQ(app.app->window("main"), nullptr);

    qs::testing::HeadlessApp held;
    EXPECT_EQ(held.service("main", "window", "listen_close"), qs::testing::ok(nullptr));
    held.app->window("main")->close();
    held.backend->pump();
    ASSERT_NE(held.app->window("main"), nullptr);
    auto delivered = held.backend->delivered();
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back().event, "window:close-requested");
    // The page, having flushed, destroys its own window.
    EXPECT_EQ(held.service("main", "window", "destroy"), qs::testing::ok(nullptr));
    EXPECT_EQ(held.app->window("main"), nullptr);
}

}  // namespace

namespace {

TEST(CloseProtocol, APageThatKeepsItsWindowOpenDisarmsTheWatchdog) {
    qs::testing::HeadlessApp app;
    app.service("main", "window", "listen_close");
    app.app->window("main")->close();  // held: the page is told, the watchdog armed
    EXPECT_EQ(app.service("main", "window", "keep_open"), qs::testing::ok(nullptr));
    app.backend->advance(milliseconds(3000));
    EXPECT_NE(app.app->window("main"), nullptr);
}

TEST(CloseProtocol, TheWatchdogDestroysAMainWindowWhosePageNeverAnswers) {
    qs::testing::HeadlessApp app;
    app.service("main", "window", "listen_close");
    app.app->window("main")->close();
    app.backend->advance(milliseconds(2999));
    ASSERT_NE(app.app->window("main"), nullptr) << "destroyed before its 3 s";
    app.backend->advance(milliseconds(1));
    EXPECT_EQ(app.app->window("main"), nullptr);
}

}  // namespace
