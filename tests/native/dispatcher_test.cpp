// The dispatcher's answers for names and arguments, through the bridge as a
// page sees them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "commands/dispatcher.h"
#include "platform/runtime.h"
#include "headless_app.h"

namespace {

using nlohmann::json;
using qs::testing::error;
using qs::testing::HeadlessApp;
using qs::testing::ok;

// Which names the front end calls is checked on its side, against this table.
TEST(Dispatcher, FindsEveryNameItKnows) {
    // With an empty table the loop below would pass without checking anything.
    ASSERT_GT(qs::commands::command_count(), 0u);
    for (std::size_t i = 0; i < qs::commands::command_count(); ++i) {
        auto name = qs::commands::command_name(i);
        // Index to name and back must give the same index. Two entries sharing a name would fail,
        // since the lookup can return only one index for both.
        EXPECT_EQ(qs::commands::find_command(name), i) << name;
    }
}

TEST(Dispatcher, UnknownNamesAreNotFound) {
    HeadlessApp app;
    // Names must match exactly: a change of case, a space at either end, or one letter too few or
    // too many is not found. The answer repeats the name as sent, so the empty one leaves two
    // spaces in a row.
    for (const std::string name : {"", "nope", "Load_projects", "load_projects ", " load_projects", "LOAD_PROJECTS",
                                   "load_project", "load_projectss", "init", "supports_self_update_",
                                   "an_impossibly_long_command_name_of_many_bytes", "plugin:fs|read"}) {
        EXPECT_EQ(app.invoke(name), error("Command " + name + " not found")) << name;
    }
}

TEST(Dispatcher, ArgumentErrorsInExtractionOrder) {
    HeadlessApp app;
    struct Case {
        const char* command;
        json args;
        std::string expected;
    };
    // Arguments are read in a fixed order and the first failure is the whole answer. With only x
    // given, update_canvas_node_position names nodeId, though y and updatedAt are missing as well;
    // a provider of 3 goes unreported until serverUrl is there. Keys respect case, so "sceneid"
    // counts as missing, and the string "3" is not turned into a number. A gap inside a struct
    // names the field, as with project_id once id is present.
    const Case cases[] = {
        {"delete_scene", json::object(),
         "invalid args `sceneId` for command `delete_scene`: command delete_scene missing required key sceneId"},
        {"delete_scene", {{"sceneId", nullptr}},
         "invalid args `sceneId` for command `delete_scene`: invalid type: null, expected a string"},
        {"delete_scene", {{"sceneid", "s1"}},
         "invalid args `sceneId` for command `delete_scene`: command delete_scene missing required key sceneId"},
        {"load_chapters", {{"projectId", 5}},
         "invalid args `projectId` for command `load_chapters`: invalid type: integer `5`, expected a string"},
        {"update_canvas_node_position", {{"nodeId", "n1"}},
         "invalid args `x` for command `update_canvas_node_position`: command update_canvas_node_position missing "
         "required key x"},
        {"update_canvas_node_position", {{"nodeId", "n1"}, {"x", "3"}, {"y", 1}, {"updatedAt", "t"}},
         "invalid args `x` for command `update_canvas_node_position`: invalid type: string \"3\", expected f64"},
        {"update_canvas_node_position", {{"nodeId", "n1"}, {"x", 3}, {"y", true}, {"updatedAt", "t"}},
         "invalid args `y` for command `update_canvas_node_position`: invalid type: boolean `true`, expected f64"},
        {"update_canvas_node_position", {{"x", 3}},
         "invalid args `nodeId` for command `update_canvas_node_position`: command update_canvas_node_position "
         "missing required key nodeId"},
        {"save_scene", json::object(),
         "invalid args `scene` for command `save_scene`: command save_scene missing required key scene"},
        {"save_scene", {{"scene", "text"}},
         "invalid args `scene` for command `save_scene`: invalid type: string \"text\", expected struct Scene"},
        {"save_scene", {{"scene", {{"id", "s1"}}}},
         "invalid args `scene` for command `save_scene`: missing field `project_id`"},
        {"store_secure_value", {{"key", "k"}},
         "invalid args `value` for command `store_secure_value`: command store_secure_value missing required key "
         "value"},
        {"open_detached_window", {{"label", "detached-codex"}},
         "invalid args `route` for command `open_detached_window`: command open_detached_window missing required "
         "key route"},
        {"oauth_loopback_listen", {{"provider", 3}},
         "invalid args `serverUrl` for command `oauth_loopback_listen`: command oauth_loopback_listen missing "
         "required key serverUrl"},
        {"oauth_loopback_listen", {{"serverUrl", "https://x"}, {"provider", 3}},
         "invalid args `provider` for command `oauth_loopback_listen`: invalid type: integer `3`, expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(app.invoke(c.command, c.args), error(c.expected)) << c.command << c.args;
}

TEST(Dispatcher, ArgumentsThatAreNotAnObjectCountAsMissing) {
    HeadlessApp app;
    // The array does hold a value, but arguments are looked up by key and not by position, so
    // projectId is missing.
    EXPECT_EQ(app.send("main", {{"kind", "invoke"}, {"cmd", "load_scenes"}, {"args", json::array({"p1"})}}),
              error("invalid args `projectId` for command `load_scenes`: command load_scenes missing required key "
                    "projectId"));
}

TEST(Dispatcher, BytesPayloadIsRefusedPerKey) {
    HeadlessApp app;
    std::string answer;
    // The call is built by hand to carry bytes in place of JSON. The reply keeps only the text and
    // drops the success flag.
    qs::platform::Invocation call;
    call.command = "delete_act";
    call.payload.bytes = std::vector<unsigned char>{1, 2, 3};
    call.reply = qs::platform::Reply([&](bool, std::string text) { answer = text; });
    call.app = app.app.get();
    // True comes back even though the command answers with an error, so the result does not tell
    // success. The answer is read straight afterwards, so the reply must have run before this
    // returns.
    ASSERT_TRUE(qs::commands::dispatch_command(call));
    EXPECT_EQ(answer, "invalid args `actId` for command `delete_act`: command delete_act expected a value for key "
                      "actId but the IPC call used a bytes payload");
}

TEST(Dispatcher, ExtraKeysAreIgnoredAndIntegersAreNumbers) {
    HeadlessApp app;
    ASSERT_EQ(app.invoke("init_db"), ok(nullptr));
    // The extra sceneId changes nothing, and a project without scenes gives an empty array, not an
    // error.
    EXPECT_EQ(app.invoke("load_scenes", {{"projectId", "p1"}, {"sceneId", "s9"}}), ok(json::array()));
    // x given as the integer 3 runs as 3.0: the node must exist for the move to land.
    json node = {{"id", "n1"},          {"project_id", "p1"},    {"node_type", "idea"}, {"position_x", 0.5},
                 {"position_y", 1.5},   {"data_json", "{}"},     {"created_at", "t0"},  {"updated_at", "t0"}};
    json project = {{"id", "p1"}, {"title", "T"}, {"description", ""}, {"created_at", "t0"}, {"updated_at", "t0"},
                    {"theme", ""}};
    ASSERT_EQ(app.invoke("save_project", {{"project", project}}), ok(nullptr));
    ASSERT_EQ(app.invoke("upsert_canvas_node", {{"node", node}}), ok(nullptr));
    // The node was saved with x at 0.5, so reading 3.0 below shows that this call changed the
    // stored row.
    ASSERT_EQ(app.invoke("update_canvas_node_position", {{"nodeId", "n1"}, {"x", 3}, {"y", -2}, {"updatedAt", "t1"}}),
              ok(nullptr));
    auto nodes = app.invoke("load_canvas_nodes", {{"projectId", "p1"}});
    ASSERT_TRUE(nodes["ok"]);
    EXPECT_EQ(nodes["value"][0]["position_x"], 3.0);
    // JSON numbers compare by value, so an integer 3 would pass the line above; only this check
    // tells that x comes back as a float.
    EXPECT_TRUE(nodes["value"][0]["position_x"].is_number_float());
}

TEST(Dispatcher, SelfUpdateProbeAnswersFalseWithoutAnUpdateService) {
    HeadlessApp app;
    EXPECT_EQ(app.invoke("supports_self_update"), ok(false));
    EXPECT_EQ(app.invoke("supports_self_update", {{"anything", {1, 2}}}), ok(false));
}

TEST(Dispatcher, OptionalProviderMayBeAbsentOrNull) {
    HeadlessApp app;
    // One round leaves the provider key out, the other sends it as null; both must get past
    // argument reading.
    for (json args : {json{{"serverUrl", "https://x"}}, json{{"serverUrl", "https://x"}, {"provider", nullptr}}}) {
        auto answer = app.invoke("oauth_loopback_listen", args);
        // The call is still expected to fail, but for a reason other than its arguments. The next
        // line therefore checks only that the text does not begin with "invalid args".
        ASSERT_FALSE(answer["ok"]);
        EXPECT_EQ(answer["error"].get<std::string>().rfind("invalid args", 0), std::string::npos) << answer;
    }
}

}  // namespace

namespace {

TEST(Runtime, InOrderJobsRunOneAfterAnotherOffTheCallingThread) {
    // The runtime is given 4, yet jobs handed to spawn_in_order must still behave as a single
    // queue.
    qs::platform::Runtime runtime(4);
    std::mutex lock;
    std::condition_variable done;
    std::vector<int> order;
    std::atomic<int> running{0}, overlapped{0};
    std::atomic<bool> on_caller{false};
    const auto caller = std::this_thread::get_id();
    constexpr int kJobs = 200;
    for (int i = 0; i < kJobs; ++i) {
        // The job number is captured by value because the loop changes i while earlier jobs may
        // still be waiting.
        runtime.spawn_in_order([&, i] {
            // fetch_add returns the count before the increase, so anything but 0 means another job
            // was inside at that moment.
            if (running.fetch_add(1) != 0) overlapped.fetch_add(1);
            if (std::this_thread::get_id() == caller) on_caller = true;
            // Jobs 0, 50, 100 and 150 sleep, which gives a later job time to overtake or overlap
            // if the order were not kept.
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow call holds the lane
            running.fetch_sub(1);
            // The vector is shared with the waiting test thread, so it is changed only under the
            // lock.
            std::lock_guard guard(lock);
            order.push_back(i);
            done.notify_all();
        });
    }
    std::unique_lock guard(lock);
    // The predicate is checked before waiting, so jobs that finished earlier are not missed. The
    // wait returns with the lock held, which covers the reads of the vector below; after ten
    // seconds without all 200 entries it gives false and the test stops.
    ASSERT_TRUE(done.wait_for(guard, std::chrono::seconds(10), [&] { return order.size() == kJobs; }));
    std::vector<int> expected(kJobs);
    std::iota(expected.begin(), expected.end(), 0);
    // Equality with 0 to 199 shows both that each job ran exactly once and that they ran in the
    // order they were handed over.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(overlapped.load(), 0);
    EXPECT_FALSE(on_caller.load());
}

}  // namespace
