// Detached windows and the close protocol on the headless backend.
#include <gtest/gtest.h>

#include <csignal>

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
    // The page, having saved, closes its own window.
    EXPECT_EQ(app.invoke("close_detached_window", {{"label", "detached-codex"}}, "detached-codex"), ok(nullptr));
    EXPECT_EQ(app.app->window("detached-codex"), nullptr);
    EXPECT_EQ(app.invoke("close_detached_window", {{"label", "detached-codex"}}), ok(nullptr));
}

// Only a detached page closing its own window is destroyed at once; any other
// close goes through the window's close protocol, so its page saves first.
TEST(DetachedWindows, CloseFromAnotherWindowAsksThePageToSaveFirst) {
    struct Case {
        const char* caller;
        const char* label;
        const char* expected_event;  // what the closing window's page is told; null: nothing
    };
    const Case cases[] = {
        {"detached-codex", "detached-codex", nullptr},
        {"main", "detached-codex", "xwin:flush-before-close 1500"},
        {"detached-planning", "detached-codex", "xwin:flush-before-close 1500"},
        {"main", "main", "window:close-requested null"},
        {"detached-codex", "main", "window:close-requested null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " closes " + c.label);
        HeadlessApp app;
        ASSERT_EQ(app.service("main", "window", "listen_close"), ok(nullptr));  // as the frame does
        app.add_window("detached-codex");
        app.add_window("detached-planning");
        ASSERT_EQ(app.invoke("close_detached_window", {{"label", c.label}}, c.caller), ok(nullptr));
        app.backend->pump();
        std::vector<std::string> told;
        for (const auto& d : app.backend->delivered())
            if (d.label == c.label) told.push_back(d.event + " " + d.payload);
        if (!c.expected_event) {
            EXPECT_EQ(app.app->window(c.label), nullptr);
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_NE(app.app->window(c.label), nullptr) << "destroyed before its page saved";
        EXPECT_EQ(told, std::vector<std::string>{c.expected_event});
        // A page that never answers still loses its window at the end of its time.
        app.backend->advance(milliseconds(3000));
        EXPECT_EQ(app.app->window(c.label), nullptr);
    }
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

// ---- ending the program by signal --------------------------------------------------

namespace {

std::vector<std::string> events_to(HeadlessApp& app, const std::string& label) {
    std::vector<std::string> events;
    for (const auto& d : app.backend->delivered())
        if (d.label == label) events.push_back(d.event + " " + d.payload);
    return events;
}

class TerminationSignal : public ::testing::TestWithParam<int> {
protected:
    // The main page holds its closes, as the frame does; a detached page is open.
    void SetUp() override {
        ASSERT_EQ(app.service("main", "window", "listen_close"), ok(nullptr));
        app.add_window("detached-codex");
    }
    HeadlessApp app;
};

TEST_P(TerminationSignal, EveryWindowSavesBeforeTheProgramEnds) {
    app.app->handle_termination_signal(GetParam());
    app.backend->pump();
    EXPECT_EQ(events_to(app, "main"), std::vector<std::string>{"window:close-requested null"});
    EXPECT_EQ(events_to(app, "detached-codex"), std::vector<std::string>{"xwin:flush-before-close 1500"});
    ASSERT_NE(app.app->window("main"), nullptr) << "nothing goes before its page has saved";

    // The main page has saved and destroys its window; the detached page is
    // still within its time and is not cut short.
    app.backend->advance(milliseconds(200));
    ASSERT_EQ(app.service("main", "window", "destroy"), ok(nullptr));
    EXPECT_NE(app.app->window("detached-codex"), nullptr);
    EXPECT_FALSE(app.backend->quit_requested());

    app.backend->advance(milliseconds(1500));  // 1.7 s after the signal
    EXPECT_EQ(app.app->window("detached-codex"), nullptr);
    EXPECT_TRUE(app.backend->quit_requested());
}

TEST_P(TerminationSignal, ASecondSignalWhileWaitingLosesNothing) {
    app.app->handle_termination_signal(GetParam());
    app.backend->advance(milliseconds(100));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) app.app->handle_termination_signal(signal);
    app.backend->advance(milliseconds(100));
    EXPECT_EQ(events_to(app, "main").size(), 1u) << "asked to save once";
    EXPECT_EQ(events_to(app, "detached-codex").size(), 1u);
    EXPECT_NE(app.app->window("main"), nullptr) << "the page is still saving";
    EXPECT_FALSE(app.backend->quit_requested());
    ASSERT_EQ(app.service("main", "window", "destroy"), ok(nullptr));
    app.backend->advance(milliseconds(1500));
    EXPECT_TRUE(app.backend->quit_requested());
}

// The page keeps its window open when its final save failed; on a close the
// writer then chooses, but nobody can choose during a shutdown.
TEST_P(TerminationSignal, TheCloseWatchdogBoundsTheWaitEvenForAPageThatKeepsItsWindow) {
    app.app->handle_termination_signal(GetParam());
    app.backend->pump();
    ASSERT_EQ(app.service("main", "window", "keep_open"), ok(nullptr));
    app.backend->advance(milliseconds(2999));
    EXPECT_NE(app.app->window("main"), nullptr);
    EXPECT_FALSE(app.backend->quit_requested());
    app.backend->advance(milliseconds(1));
    EXPECT_TRUE(app.app->windows().empty());
    EXPECT_TRUE(app.backend->quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(qs::platform::termination_signal_name(info.param)); });

// Closing the main window by hand: the detached windows are closed through
// their own protocol, out of sight, and the program ends once they are gone.
TEST(CloseProtocol, DetachedWindowsSaveAndCloseWithTheMainWindow) {
    HeadlessApp app;
    app.add_window("detached-planning");
    app.app->window("main")->close();  // nobody holds it: it goes at once
    ASSERT_EQ(app.app->window("main"), nullptr);
    app.backend->pump();
    auto planning = app.app->window("detached-planning");
    ASSERT_NE(planning, nullptr);
    EXPECT_TRUE(planning->is_hidden());
    EXPECT_EQ(events_to(app, "detached-planning"), std::vector<std::string>{"xwin:flush-before-close 1500"});
    EXPECT_FALSE(app.backend->quit_requested());
    ASSERT_EQ(app.invoke("close_detached_window", {{"label", "detached-planning"}}, "detached-planning"), ok(nullptr));
    EXPECT_TRUE(app.backend->quit_requested());
}

}  // namespace
