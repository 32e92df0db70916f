#pragma once
// The bodies of the record, statistics and secure-value commands. Each answers
// the JSON text of its value ("null" when it has none) or the error string the
// front end is shown. Arguments arrive already extracted and decoded.
//
// Every database command has one shape: check the identifiers it was given
// for blanks, call one DatabaseManager operation, and put a fixed prefix
// before the database layer's message when it fails. So each is a row of the
// table below, and DatabaseBody runs them all.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/result.h"
#include "store/database_manager.h"
#include "store/records.h"

namespace qs::commands {

using Answer = Result<std::string>;  // JSON text, or the error string

// One identifier checked for blanks: the name the front end is told
// ("scene.id", "project_id") and, when the argument is a record, the field
// that holds it. A plain identifier argument is checked itself.
template <class Argument>
struct BlankCheck {
    const char* name = nullptr;
    std::string Argument::*field = nullptr;
};
template <>
struct BlankCheck<std::string> {
    const char* name = nullptr;
};
// For an operation without arguments: there is nothing to check.
template <>
struct BlankCheck<void> {};

namespace detail {
template <class... Params>
struct FirstOf {
    using type = void;
};
template <class First, class... Rest>
struct FirstOf<First, Rest...> {
    using type = std::remove_cvref_t<First>;
};

// Blank: nothing is left after trimming Unicode White_Space from both ends.
bool is_blank(std::string_view text);

// The operation's value as the command answers it.
Answer answer_of(const Result<void>& done, const char* prefix);
Answer answer_of(const Result<std::int64_t>& version, const char* prefix);
Answer answer_of(const Result<store::GlobalStats>& stats, const char* prefix);
Answer answer_of(const Result<std::string>& exported, const char* prefix);
template <class R>
Answer answer_of(const Result<std::vector<R>>& loaded, const char* prefix) {
    if (!loaded) return fail(prefix + loaded.error());
    return store::to_json_array(loaded.value());
}
}  // namespace detail

template <class Output, class... Params>
struct DatabaseBody {
    using First = typename detail::FirstOf<Params...>::type;

    Result<Output> (store::DatabaseManager::*operation)(Params...);
    const char* prefix;  // before the database layer's message
    std::array<BlankCheck<First>, 2> checks;

    // Checks first, in order; the first blank ends the command before the
    // database is touched. The values reach the database as given, untrimmed.
    Answer operator()(const std::remove_cvref_t<Params>&... args, store::DatabaseManager& db) const {
        if constexpr (!std::is_void_v<First>) {
            const First& first = std::get<0>(std::forward_as_tuple(args...));
            for (const auto& check : checks) {
                if (!check.name) continue;
                std::string_view value;
                if constexpr (std::is_same_v<First, std::string>)
                    value = first;
                else
                    value = first.*check.field;
                if (detail::is_blank(value)) return fail(std::string(check.name) + " cannot be empty");
            }
        }
        return detail::answer_of((db.*operation)(args...), prefix);
    }
};

template <class Output, class... Params>
constexpr DatabaseBody<Output, Params...> database_body(
    Result<Output> (store::DatabaseManager::*operation)(Params...), const char* prefix,
    BlankCheck<typename detail::FirstOf<Params...>::type> first = {},
    BlankCheck<typename detail::FirstOf<Params...>::type> second = {}) {
    return {operation, prefix, {first, second}};
}

using DB = store::DatabaseManager;

// command                                                  operation                          error on failure                              blank checks, in order
inline constexpr auto load_projects               = database_body(&DB::db_load_projects,               "Failed to load projects: ");
inline constexpr auto save_project                = database_body(&DB::db_save_project,                "Failed to save project: ",                 {"project.id", &store::Project::id});
inline constexpr auto delete_project              = database_body(&DB::db_delete_project,              "Failed to delete project: ",               {"project_id"});
inline constexpr auto load_chapters               = database_body(&DB::db_load_chapters,               "Failed to load chapters: ",                {"project_id"});
inline constexpr auto save_chapter                = database_body(&DB::db_save_chapter,                "Failed to save chapter: ",                 {"chapter.id", &store::Chapter::id}, {"chapter.project_id", &store::Chapter::project_id});
inline constexpr auto delete_chapter              = database_body(&DB::db_delete_chapter,              "Failed to delete chapter: ",               {"chapter_id"});
inline constexpr auto load_acts                   = database_body(&DB::db_load_acts,                   "Failed to load acts: ",                    {"project_id"});
inline constexpr auto save_act                    = database_body(&DB::db_save_act,                    "Failed to save act: ",                     {"act.id", &store::Act::id});
inline constexpr auto delete_act                  = database_body(&DB::db_delete_act,                  "Failed to delete act: ",                   {"act_id"});
inline constexpr auto load_scenes                 = database_body(&DB::db_load_scenes,                 "Failed to load scenes: ",                  {"project_id"});
inline constexpr auto save_scene                  = database_body(&DB::db_save_scene,                  "Failed to save scene: ",                   {"scene.id", &store::Scene::id}, {"scene.project_id", &store::Scene::project_id});
inline constexpr auto delete_scene                = database_body(&DB::db_delete_scene,                "Failed to delete scene: ",                 {"scene_id"});
inline constexpr auto load_scene_snapshots        = database_body(&DB::db_load_scene_snapshots,        "Failed to load scene snapshots: ",         {"scene_id"});
inline constexpr auto save_scene_snapshot         = database_body(&DB::db_save_scene_snapshot,         "Failed to save scene snapshot: ",          {"snap.id", &store::SceneSnapshot::id});
inline constexpr auto delete_scene_snapshot       = database_body(&DB::db_delete_scene_snapshot,       "Failed to delete scene snapshot: ",        {"id"});
inline constexpr auto load_codex_entries          = database_body(&DB::db_load_codex_entries,          "Failed to load codex entries: ",           {"project_id"});
inline constexpr auto save_codex_entry            = database_body(&DB::db_save_codex_entry,            "Failed to save codex entry: ",             {"entry.id", &store::CodexEntry::id}, {"entry.project_id", &store::CodexEntry::project_id});
inline constexpr auto load_codex_custom_types     = database_body(&DB::db_load_codex_custom_types,     "Failed to load codex custom types: ",      {"project_id"});
inline constexpr auto save_codex_custom_type      = database_body(&DB::db_save_codex_custom_type,      "Failed to save codex custom type: ",       {"cct.id", &store::CodexCustomType::id});
inline constexpr auto delete_codex_custom_type    = database_body(&DB::db_delete_codex_custom_type,    "Failed to delete codex custom type: ",     {"id"});
inline constexpr auto load_canvas_nodes           = database_body(&DB::db_load_canvas_nodes,           "Failed to load canvas nodes: ",            {"project_id"});
inline constexpr auto upsert_canvas_node          = database_body(&DB::db_upsert_canvas_node,          "Failed to upsert canvas node: ",           {"node.id", &store::CanvasNode::id});
inline constexpr auto update_canvas_node_position = database_body(&DB::db_update_canvas_node_position, "Failed to update canvas node position: ",  {"node_id"});
inline constexpr auto delete_canvas_node          = database_body(&DB::db_delete_canvas_node,          "Failed to delete canvas node: ",           {"node_id"});
inline constexpr auto load_canvas_edges           = database_body(&DB::db_load_canvas_edges,           "Failed to load canvas edges: ",            {"project_id"});
inline constexpr auto upsert_canvas_edge          = database_body(&DB::db_upsert_canvas_edge,          "Failed to upsert canvas edge: ",           {"edge.id", &store::CanvasEdge::id});
inline constexpr auto delete_canvas_edge          = database_body(&DB::db_delete_canvas_edge,          "Failed to delete canvas edge: ",           {"edge_id"});
inline constexpr auto load_writing_plans          = database_body(&DB::db_load_writing_plans,          "Failed to load writing plans: ",           {"project_id"});
inline constexpr auto save_writing_plan           = database_body(&DB::db_save_writing_plan,           "Failed to save writing plan: ",            {"plan.id", &store::WritingPlan::id});
inline constexpr auto delete_writing_plan         = database_body(&DB::db_delete_writing_plan,         "Failed to delete writing plan: ",          {"id"});
inline constexpr auto load_appointments           = database_body(&DB::db_load_appointments,           "Failed to load appointments: ",            {"project_id"});
inline constexpr auto save_appointment            = database_body(&DB::db_save_appointment,            "Failed to save appointment: ",             {"appt.id", &store::Appointment::id});
inline constexpr auto delete_appointment          = database_body(&DB::db_delete_appointment,          "Failed to delete appointment: ",           {"id"});
inline constexpr auto save_writing_stats          = database_body(&DB::db_save_writing_stats,          "Failed to save writing stats: ");
inline constexpr auto get_global_stats            = database_body(&DB::db_get_global_stats,            "Failed to get global stats: ");
inline constexpr auto get_schema_version          = database_body(&DB::db_get_schema_version,          "Failed to get schema version: ");
// The export's failure is the database layer's message alone.
inline constexpr auto export_project_json         = database_body(&DB::db_export_project_json,         "",                                         {"project_id"});

Answer init_db(const std::filesystem::path& data_dir, store::DatabaseManager& db);

Answer store_secure_value(const std::string& key, const std::string& value);
Answer get_secure_value(const std::string& key);
Answer delete_secure_value(const std::string& key);

}  // namespace qs::commands
