// Page messages: malformed input, foreign pages, permissions by label, events.
#include <gtest/gtest.h>

#include "headless_app.h"
#include "platform/bridge.h"

namespace {

using nlohmann::json;
using qs::testing::error;
using qs::testing::HeadlessApp;
using qs::testing::ok;

TEST(Bridge, MalformedMessagesAreAnsweredNotCrashed) {
    HeadlessApp app;
    // The texts fail at different stages: empty, not JSON, the wrong top-level type, cut off, no
    // kind, an unknown kind. json::parse throws on bad text, so the test also fails if a reply is
    // not JSON itself.
    for (const std::string text : {"", "not json", "[1,2]", "\"invoke\"", "{\"kind\":", "{}", "{\"kind\":\"bogus\"}"}) {
        auto answer = json::parse(app.backend->send("main", "app://quillstead/index.html", text));
        EXPECT_FALSE(answer["ok"]) << text;
        EXPECT_TRUE(answer["error"].is_string()) << text;
    }
    auto missing_cmd = json::parse(app.backend->send("main", "app://quillstead/", R"({"kind":"invoke"})"));
    // The two spaces are right: the absent command is put in as an empty name between "Command "
    // and " not found".
    EXPECT_EQ(missing_cmd, error("Command  not found"));
}

// A message nested a million levels deep is answered with an error; copying
// or writing out such a value would recurse once per level and overflow the
// stack. Every kind of message carries a value the core copies.
TEST(Bridge, DeeplyNestedMessagesAreRefusedNotOverflowed) {
    HeadlessApp app;
    constexpr std::size_t kLevels = 1'000'000;
    const std::string arrays = std::string(kLevels, '[') + std::string(kLevels, ']');
    std::string objects;
    // Each level adds {"a": and one closing brace, with 0 innermost, so the text is valid JSON and
    // its depth is the only thing wrong with it.
    for (std::size_t i = 0; i < kLevels; ++i) objects += "{\"a\":";
    objects += "0" + std::string(kLevels, '}');
    for (const std::string* nested : std::initializer_list<const std::string*>{&arrays, &objects}) {
        for (const std::string& text : std::initializer_list<std::string>{
                 R"({"kind":"invoke","cmd":"save_scene","args":{"scene":)" + *nested + "}}",
                 R"({"kind":"invoke","cmd":"open_detached_window","args":)" + *nested + "}",
                 R"({"kind":"service","service":"path","op":"join","args":{"parts":)" + *nested + "}}",
                 R"({"kind":"emit","event":"xwin:panel-intent","payload":)" + *nested + "}",
             }) {
            auto answer = json::parse(app.backend->send("main", "app://quillstead/index.html", text));
            // Only the first 60 characters go to the failure message; the whole text runs to
            // millions.
            EXPECT_EQ(answer, error("invalid message: nested deeper than 512 levels")) << text.substr(0, 60);
        }
    }
    EXPECT_TRUE(app.backend->delivered().empty()) << "a refused event reached no window";
    // The bound itself: the message object and 511 levels inside it pass, one more does not.
    const auto payload = [](int levels) {
        // The brackets sit inside the message object, which is a level itself: payload(511) makes
        // 1 + 511 = 512 levels and passes, payload(512) makes 513 and is refused.
        return R"({"kind":"emit","event":"xwin:x","payload":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    EXPECT_EQ(json::parse(app.backend->send("main", "app://quillstead/", payload(511))), ok(nullptr));
    EXPECT_EQ(json::parse(app.backend->send("main", "app://quillstead/", payload(512))),
              error("invalid message: nested deeper than 512 levels"));
}

TEST(Bridge, OnlyOurOwnPagesReachTheCore) {
    HeadlessApp app;
    // The probe answers false here: the test app has no update service.
    const json call = {{"kind", "invoke"}, {"cmd", "supports_self_update"}};
    EXPECT_EQ(app.send("main", call, "app://quillstead/index.html"), ok(false));
    EXPECT_EQ(app.send("main", call, "app://quillstead"), ok(false));
    for (const std::string page : {"https://example.test/", "app://quillstead.evil/", "app://other/", "",
                                   "about:blank", "data:text/html,hi", "http://localhost:1420/"}) {
        auto answer = app.send("main", call, page);
        EXPECT_FALSE(answer["ok"]) << page;
    }
}

TEST(Bridge, ServicePermissionsFollowTheWindowLabel) {
    HeadlessApp app;
    app.add_window("detached-codex");
    app.add_window("sidebar");
    struct Case {
        const char* label;
        const char* service;
        const char* op;
        bool allowed;
    };
    // sidebar is refused even app.version, which both other windows may ask for, and main is not
    // allowed everything: window_state.save is refused to it too. The detached window is tested
    // mostly on what it must not reach, such as files and updates.
    const Case cases[] = {
        {"main", "app", "version", true},
        {"detached-codex", "app", "version", true},
        {"sidebar", "app", "version", false},
        {"main", "path", "app_data_dir", true},
        {"detached-codex", "window", "label", true},
        {"main", "fs", "mkdir", true},
        {"detached-codex", "fs", "mkdir", false},
        {"detached-codex", "fs", "exists", false},
        {"detached-codex", "dialog", "save_file", false},
        {"detached-codex", "notification", "notify", false},
        {"detached-codex", "process", "restart", false},
        {"detached-codex", "shell", "open", false},
        {"detached-codex", "updater", "check", false},
        {"detached-codex", "updater", "download", false},
        {"detached-codex", "updater", "install", false},
        {"detached-codex", "updater", "download_and_install", false},
        {"main", "updater", "download", true},
        {"main", "updater", "install", true},
        {"main", "window_state", "save", false},
        {"detached-codex", "fs", "copy_file", false},
    };
    for (const auto& c : cases) {
        auto answer = app.service(c.label, c.service, c.op, {{"path", "x"}});
        // Only the refusal text decides. An allowed operation may still fail for a reason of its
        // own, since each gets the same argument whether or not it suits, so the test asks only
        // that the answer is something other than the refusal.
        std::string refusal = std::string(c.service) + "." + c.op + " not allowed by ACL";
        if (c.allowed)
            EXPECT_NE(answer, error(refusal)) << c.label << " " << c.service << "." << c.op;
        else
            EXPECT_EQ(answer, error(refusal)) << c.label << " " << c.service << "." << c.op;
    }
    // Commands carry no permissions: any window of ours may run them.
    EXPECT_EQ(app.invoke("supports_self_update", json::object(), "sidebar"), ok(false));
}

TEST(Bridge, AppInformationAndLabel) {
    HeadlessApp app;
    app.add_window("detached-planning");
    EXPECT_EQ(app.service("main", "app", "name"), ok("Quillstead"));
    EXPECT_EQ(app.service("main", "app", "version"), ok("0.5.65"));
    EXPECT_EQ(app.service("detached-planning", "window", "label"), ok("detached-planning"));
    EXPECT_EQ(app.service("main", "path", "app_data_dir"), ok(app.data_dir.string()));
}

TEST(Bridge, EventsReachEveryWindowOrOne) {
    HeadlessApp app;
    app.add_window("detached-ai-panel");
    // With no target the event goes to both windows, the sender included; the second names main
    // and goes there alone, which makes 2 + 1 = 3.
    EXPECT_EQ(app.send("main", {{"kind", "emit"}, {"event", "xwin:panel-snapshot"}, {"payload", {{"a", 1}}}}),
              ok(nullptr));
    EXPECT_EQ(app.send("detached-ai-panel", {{"kind", "emit"},
                                              {"event", "xwin:panel-intent"},
                                              {"payload", "reattach"},
                                              {"target", "main"}}),
              ok(nullptr));
    EXPECT_FALSE(app.send("main", {{"kind", "emit"}, {"event", "bad event<script>"}})["ok"]);
    // The refused event just above must add nothing, which the count of 3 also covers. The order
    // of the two broadcast deliveries is left open; only the third entry is pinned.
    app.backend->pump();
    auto delivered = app.backend->delivered();
    ASSERT_EQ(delivered.size(), 3u);  // the broadcast to both, then the one to main
    EXPECT_EQ(delivered[2].label, "main");
    EXPECT_EQ(delivered[2].event, "xwin:panel-intent");
    EXPECT_EQ(delivered[2].payload, "\"reattach\"");
}

TEST(Bridge, RepliesAnswerOnce) {
    // Three answers are tried, and only the first may reach the callback, so a late reject cannot
    // overturn a resolve.
    int answers = 0;
    qs::platform::Reply reply([&](bool, std::string) { ++answers; });
    reply.resolve("null");
    reply.reject("late");
    reply.resolve("1");
    EXPECT_EQ(answers, 1);
}

TEST(Bridge, PageScriptsCarryTheLabelAsData) {
    auto script = qs::platform::page_api_script("detached-codex");
    EXPECT_NE(script.find("const label = \"detached-codex\";"), std::string::npos);
    // The quote in the label must come out as \" inside the script's string; unescaped, it would
    // end the string after x and the rest would run as code.
    auto hostile = qs::platform::page_api_script("x\";alert(1);//");
    EXPECT_NE(hostile.find("const label = \"x\\\";alert(1);//\";"), std::string::npos);
}

}  // namespace
