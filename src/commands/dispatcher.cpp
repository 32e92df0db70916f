#include "commands/dispatcher.h"

#include <array>

#include "commands/arguments.h"
#include "commands/bodies.h"
#include "platform/app.h"
#include "shell/windows.h"
#include "store/database_manager.h"
#include "store/records.h"
#include "update/updater.h"

namespace qs::commands {

using platform::Invocation;
using store::DatabaseManager;

namespace {

// What a runner sees: the call's arguments and what the shell injects.
struct CallContext {
    ArgumentReader args;
    platform::App& app;
    // The label of the window whose page made the call.
    std::string caller;
    DatabaseManager& db() const { return *app.state<DatabaseManager>(); }
};

using Runner = Answer (*)(const CallContext&);

// Dispatcher: answered on the thread that received the call (the main loop).
// Task: on the runtime, in any order. InOrder: on the runtime, one after
// another in arrival order; the credential store's calls may wait on D-Bus
// (a bus or keyring started on demand, an unlock prompt) and must not hold
// the main loop, while a value stored and then read must read back.
enum class Runs { Dispatcher, Task, InOrder };

struct Command {
    std::string_view name;
    Runs runs;
    Runner run;
};

// A string literal usable as a template argument, for the argument keys.
template <std::size_t N>
struct Key {
    constexpr Key(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

template <class T>
Result<T> take(const CallContext& c, const char* key) {
    if constexpr (std::is_same_v<T, std::string>) {
        return c.args.text(key);
    } else {
        auto found = c.args.value(key);
        if (!found) return Error{found.error()};
        auto record = store::decode_record<T>(*found.value());
        if (!record) return c.args.wrap(key, record.error());
        return record;
    }
}

// The common shapes: one argument and the database, or the database alone.
// The argument's type is the one the body checks.
template <Key K, const auto& Body>
Answer one_with_db(const CallContext& c) {
    using T = typename std::remove_cvref_t<decltype(Body)>::First;
    auto value = take<T>(c, K.value);
    if (!value) return Error{value.error()};
    return Body(value.value(), c.db());
}

template <const auto& Body>
Answer db_only(const CallContext& c) {
    return Body(c.db());
}

Answer run_init_db(const CallContext& c) { return init_db(c.app.data_dir(), c.db()); }

Answer run_update_canvas_node_position(const CallContext& c) {
    auto node_id = c.args.text("nodeId");
    if (!node_id) return Error{node_id.error()};
    auto x = c.args.number("x");
    if (!x) return Error{x.error()};
    auto y = c.args.number("y");
    if (!y) return Error{y.error()};
    auto updated_at = c.args.text("updatedAt");
    if (!updated_at) return Error{updated_at.error()};
    return update_canvas_node_position(node_id.value(), x.value(), y.value(), updated_at.value(), c.db());
}

Answer run_store_secure_value(const CallContext& c) {
    auto key = c.args.text("key");
    if (!key) return Error{key.error()};
    auto value = c.args.text("value");
    if (!value) return Error{value.error()};
    return store_secure_value(key.value(), value.value());
}

template <Answer (*Body)(const std::string&)>
Answer with_key(const CallContext& c) {
    auto key = c.args.text("key");
    if (!key) return Error{key.error()};
    return Body(key.value());
}

// True only where an update can really be installed: a valid key was built
// in and this user may replace the program's file. Elsewhere the writer is
// offered the download page instead.
Answer run_supports_self_update(const CallContext& c) {
    auto* updater = c.app.state<update::Updater>();
    return std::string(updater && updater->supports_self_update() ? "true" : "false");
}

Answer as_answer(const Result<void>& done) {
    if (!done) return fail(done.error());
    return std::string("null");
}

Answer run_open_detached_window(const CallContext& c) {
    auto label = c.args.text("label");
    if (!label) return Error{label.error()};
    auto route = c.args.text("route");
    if (!route) return Error{route.error()};
    return as_answer(shell::open_detached_window(c.app, label.value(), route.value()));
}

Answer run_close_detached_window(const CallContext& c) {
    auto label = c.args.text("label");
    if (!label) return Error{label.error()};
    return as_answer(shell::close_detached_window(c.app, label.value(), c.caller));
}

// The sign-in listener comes with the account features; until then the name
// is known and its arguments are checked.
Answer run_oauth_loopback_listen(const CallContext& c) {
    auto server_url = c.args.text("serverUrl");
    if (!server_url) return Error{server_url.error()};
    auto provider = c.args.optional_text("provider");
    if (!provider) return Error{provider.error()};
    return fail("oauth_loopback_listen is not available in this build");
}

using namespace store;

constexpr std::array kCommands = {
    Command{"init_db", Runs::Dispatcher, run_init_db},
    Command{"load_projects", Runs::Dispatcher, db_only<load_projects>},
    Command{"save_project", Runs::Dispatcher, one_with_db<"project", save_project>},
    Command{"delete_project", Runs::Dispatcher, one_with_db<"projectId", delete_project>},
    Command{"load_chapters", Runs::Dispatcher, one_with_db<"projectId", load_chapters>},
    Command{"save_chapter", Runs::Dispatcher, one_with_db<"chapter", save_chapter>},
    Command{"delete_chapter", Runs::Dispatcher, one_with_db<"chapterId", delete_chapter>},
    Command{"load_acts", Runs::Dispatcher, one_with_db<"projectId", load_acts>},
    Command{"save_act", Runs::Dispatcher, one_with_db<"act", save_act>},
    Command{"delete_act", Runs::Dispatcher, one_with_db<"actId", delete_act>},
    Command{"load_scenes", Runs::Dispatcher, one_with_db<"projectId", load_scenes>},
    Command{"save_scene", Runs::Dispatcher, one_with_db<"scene", save_scene>},
    Command{"delete_scene", Runs::Dispatcher, one_with_db<"sceneId", delete_scene>},
    Command{"load_scene_snapshots", Runs::Dispatcher, one_with_db<"sceneId", load_scene_snapshots>},
    Command{"save_scene_snapshot", Runs::Dispatcher, one_with_db<"snap", save_scene_snapshot>},
    Command{"delete_scene_snapshot", Runs::Dispatcher, one_with_db<"id", delete_scene_snapshot>},
    Command{"load_codex_entries", Runs::Dispatcher, one_with_db<"projectId", load_codex_entries>},
    Command{"save_codex_entry", Runs::Dispatcher, one_with_db<"entry", save_codex_entry>},
    Command{"load_codex_custom_types", Runs::Dispatcher,
            one_with_db<"projectId", load_codex_custom_types>},
    Command{"save_codex_custom_type", Runs::Dispatcher, one_with_db<"cct", save_codex_custom_type>},
    Command{"delete_codex_custom_type", Runs::Dispatcher, one_with_db<"id", delete_codex_custom_type>},
    Command{"load_canvas_nodes", Runs::Dispatcher, one_with_db<"projectId", load_canvas_nodes>},
    Command{"upsert_canvas_node", Runs::Dispatcher, one_with_db<"node", upsert_canvas_node>},
    Command{"update_canvas_node_position", Runs::Dispatcher, run_update_canvas_node_position},
    Command{"delete_canvas_node", Runs::Dispatcher, one_with_db<"nodeId", delete_canvas_node>},
    Command{"load_canvas_edges", Runs::Dispatcher, one_with_db<"projectId", load_canvas_edges>},
    Command{"upsert_canvas_edge", Runs::Dispatcher, one_with_db<"edge", upsert_canvas_edge>},
    Command{"delete_canvas_edge", Runs::Dispatcher, one_with_db<"edgeId", delete_canvas_edge>},
    Command{"load_writing_plans", Runs::Dispatcher, one_with_db<"projectId", load_writing_plans>},
    Command{"save_writing_plan", Runs::Dispatcher, one_with_db<"plan", save_writing_plan>},
    Command{"delete_writing_plan", Runs::Dispatcher, one_with_db<"id", delete_writing_plan>},
    Command{"load_appointments", Runs::Dispatcher, one_with_db<"projectId", load_appointments>},
    Command{"save_appointment", Runs::Dispatcher, one_with_db<"appt", save_appointment>},
    Command{"delete_appointment", Runs::Dispatcher, one_with_db<"id", delete_appointment>},
    Command{"save_writing_stats", Runs::Dispatcher, one_with_db<"stats", save_writing_stats>},
    Command{"get_global_stats", Runs::Dispatcher, db_only<get_global_stats>},
    Command{"get_schema_version", Runs::Dispatcher, db_only<get_schema_version>},
    Command{"export_project_json", Runs::Dispatcher, one_with_db<"projectId", export_project_json>},
    Command{"store_secure_value", Runs::InOrder, run_store_secure_value},
    Command{"get_secure_value", Runs::InOrder, with_key<get_secure_value>},
    Command{"delete_secure_value", Runs::InOrder, with_key<delete_secure_value>},
    Command{"supports_self_update", Runs::Dispatcher, run_supports_self_update},
    Command{"open_detached_window", Runs::Task, run_open_detached_window},
    Command{"close_detached_window", Runs::Dispatcher, run_close_detached_window},
    Command{"oauth_loopback_listen", Runs::Task, run_oauth_loopback_listen},
};

constexpr std::size_t kShortest = 7, kLongest = 27;

// Names grouped by length, so a lookup compares only names that can match.
struct LengthIndex {
    std::array<std::array<std::uint8_t, 12>, kLongest + 1> slots{};
    std::array<std::uint8_t, kLongest + 1> counts{};
    constexpr LengthIndex() {
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            auto n = kCommands[i].name.size();
            slots[n][counts[n]++] = static_cast<std::uint8_t>(i);
        }
    }
};

constexpr LengthIndex kByLength{};

void answer(const platform::Reply& reply, Answer result) {
    if (result.ok())
        reply.resolve(std::move(result).value());
    else
        reply.reject(result.error());
}

}  // namespace

std::optional<std::size_t> find_command(std::string_view name) {
    if (name.size() < kShortest || name.size() > kLongest) return std::nullopt;
    for (std::size_t i = 0; i < kByLength.counts[name.size()]; ++i) {
        auto index = kByLength.slots[name.size()][i];
        if (kCommands[index].name == name) return index;
    }
    return std::nullopt;
}

std::size_t command_count() { return kCommands.size(); }
std::string_view command_name(std::size_t index) { return kCommands[index].name; }

bool dispatch_command(Invocation& call) {
    auto index = find_command(call.command);
    if (!index) return false;
    const Command& command = kCommands[*index];
    if (command.runs == Runs::Dispatcher) {
        CallContext context{ArgumentReader(command.name, call.payload), *call.app, call.window_label};
        answer(call.reply, command.run(context));
        return true;
    }
    // A task takes its own arguments out on the runtime; nobody waits for it.
    auto job = [run = command.run, name = command.name, payload = call.payload, reply = call.reply, app = call.app,
                caller = call.window_label] {
        CallContext context{ArgumentReader(name, payload), *app, caller};
        answer(reply, run(context));
    };
    if (command.runs == Runs::InOrder)
        call.app->runtime().spawn_in_order(std::move(job));
    else
        call.app->runtime().spawn(std::move(job));
    return true;
}

}  // namespace qs::commands
