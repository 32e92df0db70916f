// Random JSON into every record decoder and every database command body. The
// core must never crash, and every call must get an answer: a value, or an
// error string that is not empty.
//
// The input is one JSON text. Its value is decoded as each record; if it is an
// object, it is also taken as the argument object of every database command,
// with keys extracted the way the dispatcher extracts them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/bodies.h"
#include "store/json_convert.h"

namespace {

using nlohmann::json;
using qs::commands::Answer;
namespace store = qs::store;
namespace commands = qs::commands;
namespace convert = qs::json_convert;

// Success needs a non-empty value and failure a non-empty message. A command without a value still
// passes, as its answer is the text null, which parses as JSON.
void require_answer(const Answer& answer) {
    if (answer.ok() ? answer.value().empty() : answer.error().empty()) std::abort();
    if (answer.ok()) {
        // The value must itself be JSON the front end can parse.
        if (json::parse(answer.value(), nullptr, false).is_discarded()) std::abort();
    }
}

// Failing to decode is a fine outcome as long as it says why. Records that can also be answered
// are written back to text, which must parse again; the constexpr test keeps that step from being
// compiled for record types outside AnsweredRecord.
template <class R>
void decode_only(const json& value) {
    auto decoded = store::decode_record<R>(value);
    if (!decoded.ok() && decoded.error().empty()) std::abort();
    if constexpr (store::AnsweredRecord<R>) {
        if (decoded.ok() && json::parse(store::to_json_text(decoded.value()), nullptr, false).is_discarded())
            std::abort();
    }
}

// ---- argument extraction, as the dispatcher does it -------------------------------

std::optional<std::string> text_arg(const json& args, const char* key) {
    // An absent key and a value that does not convert both give nothing, and the caller then skips
    // the command. ArgumentReader turns the same two cases into error texts instead.
    auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    auto text = convert::to_text(*found);
    if (!text) return std::nullopt;
    return text.value();
}

std::optional<double> number_arg(const json& args, const char* key) {
    auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    auto number = convert::to_f64(*found);
    if (!number) return std::nullopt;
    return number.value();
}

// Gives nothing for a missing key or a failed decode. The decode error is not looked at here
// because decode_only judges the record decoders' messages, though on the input's top-level value
// rather than on this nested one.
template <class R>
std::optional<R> record_arg(const json& args, const char* key) {
    auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    auto decoded = store::decode_record<R>(*found);
    if (!decoded) return std::nullopt;
    return std::move(decoded.value());
}

using Command = std::function<void(const json&, store::DatabaseManager&)>;

// Wraps a command taking one identifier in the common Command shape. The key is captured as a bare
// pointer, so it must outlive the table; the string literals used below do.
template <class Body>
Command by_id(const char* key, Body body) {
    return [key, body](const json& args, store::DatabaseManager& db) {
        if (auto id = text_arg(args, key)) require_answer(body(*id, db));
    };
}

// R has to be named at the call, since it appears in no parameter; Body is deduced.
template <class R, class Body>
Command by_record(const char* key, Body body) {
    return [key, body](const json& args, store::DatabaseManager& db) {
        if (auto record = record_arg<R>(args, key)) require_answer(body(*record, db));
    };
}

const std::vector<Command>& all_commands() {
    // Built once, on the first call. Commands run in this order on one database, so the order
    // decides what later ones find: delete_project follows save_project directly, and an input
    // whose projectId equals its project's id has that project deleted before the loads run.
    static const std::vector<Command> table = {
        [](const json&, store::DatabaseManager& db) { require_answer(commands::load_projects(db)); },
        by_record<store::Project>("project", commands::save_project),
        by_id("projectId", commands::delete_project),
        by_id("projectId", commands::load_chapters),
        by_record<store::Chapter>("chapter", commands::save_chapter),
        by_id("chapterId", commands::delete_chapter),
        by_id("projectId", commands::load_acts),
        by_record<store::Act>("act", commands::save_act),
        by_id("actId", commands::delete_act),
        by_id("projectId", commands::load_scenes),
        by_record<store::Scene>("scene", commands::save_scene),
        by_id("sceneId", commands::delete_scene),
        by_id("sceneId", commands::load_scene_snapshots),
        by_record<store::SceneSnapshot>("snap", commands::save_scene_snapshot),
        by_id("id", commands::delete_scene_snapshot),
        by_id("projectId", commands::load_codex_entries),
        by_record<store::CodexEntry>("entry", commands::save_codex_entry),
        by_id("projectId", commands::load_codex_custom_types),
        by_record<store::CodexCustomType>("cct", commands::save_codex_custom_type),
        by_id("id", commands::delete_codex_custom_type),
        by_id("projectId", commands::load_canvas_nodes),
        by_record<store::CanvasNode>("node", commands::upsert_canvas_node),
        [](const json& args, store::DatabaseManager& db) {
            auto id = text_arg(args, "nodeId");
            auto x = number_arg(args, "x");
            auto y = number_arg(args, "y");
            auto updated_at = text_arg(args, "updatedAt");
            // These test whether the arguments are present, not their values, so a position of 0.0
            // still runs the command. One missing argument skips it.
            if (id && x && y && updated_at)
                require_answer(commands::update_canvas_node_position(*id, *x, *y, *updated_at, db));
        },
        by_id("nodeId", commands::delete_canvas_node),
        by_id("projectId", commands::load_canvas_edges),
        by_record<store::CanvasEdge>("edge", commands::upsert_canvas_edge),
        by_id("edgeId", commands::delete_canvas_edge),
        by_id("projectId", commands::load_writing_plans),
        by_record<store::WritingPlan>("plan", commands::save_writing_plan),
        by_id("id", commands::delete_writing_plan),
        by_id("projectId", commands::load_appointments),
        by_record<store::Appointment>("appt", commands::save_appointment),
        by_id("id", commands::delete_appointment),
        by_record<store::WritingStats>("stats", commands::save_writing_stats),
        [](const json&, store::DatabaseManager& db) { require_answer(commands::get_global_stats(db)); },
        [](const json&, store::DatabaseManager& db) { require_answer(commands::get_schema_version(db)); },
        by_id("projectId", commands::export_project_json),
    };
    return table;
}

// The database is shared between inputs, so a result can depend on rows left by earlier ones, and
// replaying one input alone may not repeat a failure.
store::DatabaseManager& database() {
    static store::DatabaseManager db;
    // Counts calls, which happen only for object inputs. The post-increment makes the very first
    // call open the database; calls 5001, 10001 and so on open it again.
    static unsigned runs = 0;
    // A fresh in-memory database now and then keeps the tables small.
    if (runs++ % 5000 == 0 && !db.open_database(":memory:").ok()) std::abort();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes carry no terminating zero, so the parser is given the range. With exceptions off,
    // malformed or empty input comes back as a discarded value and is passed over.
    const json value = json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return 0;

    // The decoders see any JSON value, including numbers, arrays and null, so they run before the
    // object test below. A new record type needs its own line here.
    decode_only<store::Project>(value);
    decode_only<store::Scene>(value);
    decode_only<store::CodexEntry>(value);
    decode_only<store::WritingStats>(value);
    decode_only<store::Chapter>(value);
    decode_only<store::Act>(value);
    decode_only<store::CanvasNode>(value);
    decode_only<store::CanvasEdge>(value);
    decode_only<store::CodexCustomType>(value);
    decode_only<store::WritingPlan>(value);
    decode_only<store::Appointment>(value);
    decode_only<store::SceneSnapshot>(value);

    if (!value.is_object()) return 0;
    auto& db = database();
    // One object may drive many commands: an id key alone reaches four deletes, and projectId the
    // project's delete, its loads and the export. Even an empty object runs the three commands
    // that take no arguments.
    for (const auto& command : all_commands()) command(value, db);
    return 0;
}
