#include "commands/bodies.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/data_dir.h"
#include "store/json_text.h"
#include "store/secure_store.h"

namespace qs::commands {

namespace {

using store::DatabaseManager;

// The Unicode White_Space set; U+200B and U+FEFF are deliberately not in it.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Blank when nothing is left after trimming white space from both ends, that
// is, when every code point is white space. Text that is not valid UTF-8 is
// never blank (its odd bytes count as content).
bool is_blank(std::string_view text) {
    if (!json_text::is_utf8(text)) return false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        }
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!is_white_space(code)) return false;
        i += length;
    }
    return true;
}

struct Identifier {
    const char* name;  // as the front end is told: "scene.id", "project_id"
    std::string_view value;
};

// The first blank identifier, in the order given, ends the command.
std::optional<Answer> first_blank(std::initializer_list<Identifier> identifiers) {
    for (const auto& identifier : identifiers)
        if (is_blank(identifier.value)) return Answer(fail(std::string(identifier.name) + " cannot be empty"));
    return std::nullopt;
}

Answer nothing(const Result<void>& done, const char* prefix) {
    if (!done) return fail(prefix + done.error());
    return std::string("null");
}

template <class R>
Answer list(const Result<std::vector<R>>& loaded, const char* prefix) {
    if (!loaded) return fail(prefix + loaded.error());
    return store::to_json_array(loaded.value());
}

}  // namespace

// ---- opening ----------------------------------------------------------------------

Answer init_db(const std::filesystem::path& data_dir, DatabaseManager& db) {
    if (data_dir.empty()) return fail("Failed to resolve app data dir: no application data directory is known");
    if (auto made = platform::make_data_dir(data_dir); !made) return fail(made.error());
    const std::filesystem::path path = data_dir / "quillstead.db";
    if (!json_text::is_utf8(path.native())) return fail("Invalid DB path");
    if (auto opened = db.open_database(path.native()); !opened)
        return fail("Failed to initialize database: " + opened.error());
    return std::string("null");
}

// ---- projects -----------------------------------------------------------------------

Answer load_projects(DatabaseManager& db) { return list(db.db_load_projects(), "Failed to load projects: "); }

Answer save_project(const store::Project& project, DatabaseManager& db) {
    if (auto blank = first_blank({{"project.id", project.id}})) return *blank;
    return nothing(db.db_save_project(project), "Failed to save project: ");
}

Answer delete_project(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return nothing(db.db_delete_project(project_id), "Failed to delete project: ");
}

// ---- chapters and acts ----------------------------------------------------------------

Answer load_chapters(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_chapters(project_id), "Failed to load chapters: ");
}

Answer save_chapter(const store::Chapter& chapter, DatabaseManager& db) {
    if (auto blank = first_blank({{"chapter.id", chapter.id}, {"chapter.project_id", chapter.project_id}}))
        return *blank;
    return nothing(db.db_save_chapter(chapter), "Failed to save chapter: ");
}

Answer delete_chapter(const std::string& chapter_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"chapter_id", chapter_id}})) return *blank;
    return nothing(db.db_delete_chapter(chapter_id), "Failed to delete chapter: ");
}

Answer load_acts(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_acts(project_id), "Failed to load acts: ");
}

Answer save_act(const store::Act& act, DatabaseManager& db) {
    if (auto blank = first_blank({{"act.id", act.id}})) return *blank;
    return nothing(db.db_save_act(act), "Failed to save act: ");
}

Answer delete_act(const std::string& act_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"act_id", act_id}})) return *blank;
    return nothing(db.db_delete_act(act_id), "Failed to delete act: ");
}

// ---- scenes and snapshots ---------------------------------------------------------------

Answer load_scenes(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_scenes(project_id), "Failed to load scenes: ");
}

Answer save_scene(const store::Scene& scene, DatabaseManager& db) {
    if (auto blank = first_blank({{"scene.id", scene.id}, {"scene.project_id", scene.project_id}})) return *blank;
    return nothing(db.db_save_scene(scene), "Failed to save scene: ");
}

Answer delete_scene(const std::string& scene_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"scene_id", scene_id}})) return *blank;
    return nothing(db.db_delete_scene(scene_id), "Failed to delete scene: ");
}

Answer load_scene_snapshots(const std::string& scene_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"scene_id", scene_id}})) return *blank;
    return list(db.db_load_scene_snapshots(scene_id), "Failed to load scene snapshots: ");
}

Answer save_scene_snapshot(const store::SceneSnapshot& snap, DatabaseManager& db) {
    if (auto blank = first_blank({{"snap.id", snap.id}})) return *blank;
    return nothing(db.db_save_scene_snapshot(snap), "Failed to save scene snapshot: ");
}

Answer delete_scene_snapshot(const std::string& id, DatabaseManager& db) {
    if (auto blank = first_blank({{"id", id}})) return *blank;
    return nothing(db.db_delete_scene_snapshot(id), "Failed to delete scene snapshot: ");
}

// ---- codex ----------------------------------------------------------------------------------

Answer load_codex_entries(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_codex_entries(project_id), "Failed to load codex entries: ");
}

Answer save_codex_entry(const store::CodexEntry& entry, DatabaseManager& db) {
    if (auto blank = first_blank({{"entry.id", entry.id}, {"entry.project_id", entry.project_id}})) return *blank;
    return nothing(db.db_save_codex_entry(entry), "Failed to save codex entry: ");
}

Answer load_codex_custom_types(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_codex_custom_types(project_id), "Failed to load codex custom types: ");
}

Answer save_codex_custom_type(const store::CodexCustomType& cct, DatabaseManager& db) {
    if (auto blank = first_blank({{"cct.id", cct.id}})) return *blank;
    return nothing(db.db_save_codex_custom_type(cct), "Failed to save codex custom type: ");
}

Answer delete_codex_custom_type(const std::string& id, DatabaseManager& db) {
    if (auto blank = first_blank({{"id", id}})) return *blank;
    return nothing(db.db_delete_codex_custom_type(id), "Failed to delete codex custom type: ");
}

// ---- canvas -----------------------------------------------------------------------------------

Answer load_canvas_nodes(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_canvas_nodes(project_id), "Failed to load canvas nodes: ");
}

Answer upsert_canvas_node(const store::CanvasNode& node, DatabaseManager& db) {
    if (auto blank = first_blank({{"node.id", node.id}})) return *blank;
    return nothing(db.db_upsert_canvas_node(node), "Failed to upsert canvas node: ");
}

Answer update_canvas_node_position(const std::string& node_id, double x, double y, const std::string& updated_at,
                                   DatabaseManager& db) {
    if (auto blank = first_blank({{"node_id", node_id}})) return *blank;
    return nothing(db.db_update_canvas_node_position(node_id, x, y, updated_at),
                   "Failed to update canvas node position: ");
}

Answer delete_canvas_node(const std::string& node_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"node_id", node_id}})) return *blank;
    return nothing(db.db_delete_canvas_node(node_id), "Failed to delete canvas node: ");
}

Answer load_canvas_edges(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_canvas_edges(project_id), "Failed to load canvas edges: ");
}

Answer upsert_canvas_edge(const store::CanvasEdge& edge, DatabaseManager& db) {
    if (auto blank = first_blank({{"edge.id", edge.id}})) return *blank;
    return nothing(db.db_upsert_canvas_edge(edge), "Failed to upsert canvas edge: ");
}

Answer delete_canvas_edge(const std::string& edge_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"edge_id", edge_id}})) return *blank;
    return nothing(db.db_delete_canvas_edge(edge_id), "Failed to delete canvas edge: ");
}

// ---- planning ------------------------------------------------------------------------------------

Answer load_writing_plans(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_writing_plans(project_id), "Failed to load writing plans: ");
}

Answer save_writing_plan(const store::WritingPlan& plan, DatabaseManager& db) {
    if (auto blank = first_blank({{"plan.id", plan.id}})) return *blank;
    return nothing(db.db_save_writing_plan(plan), "Failed to save writing plan: ");
}

Answer delete_writing_plan(const std::string& id, DatabaseManager& db) {
    if (auto blank = first_blank({{"id", id}})) return *blank;
    return nothing(db.db_delete_writing_plan(id), "Failed to delete writing plan: ");
}

Answer load_appointments(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    return list(db.db_load_appointments(project_id), "Failed to load appointments: ");
}

Answer save_appointment(const store::Appointment& appt, DatabaseManager& db) {
    if (auto blank = first_blank({{"appt.id", appt.id}})) return *blank;
    return nothing(db.db_save_appointment(appt), "Failed to save appointment: ");
}

Answer delete_appointment(const std::string& id, DatabaseManager& db) {
    if (auto blank = first_blank({{"id", id}})) return *blank;
    return nothing(db.db_delete_appointment(id), "Failed to delete appointment: ");
}

// ---- statistics and export ------------------------------------------------------------------------

Answer save_writing_stats(const store::WritingStats& stats, DatabaseManager& db) {
    return nothing(db.db_save_writing_stats(stats), "Failed to save writing stats: ");
}

Answer get_global_stats(DatabaseManager& db) {
    auto stats = db.db_get_global_stats();
    if (!stats) return fail("Failed to get global stats: " + stats.error());
    return store::to_json_text(stats.value());
}

Answer get_schema_version(DatabaseManager& db) {
    auto version = db.db_get_schema_version();
    if (!version) return fail("Failed to get schema version: " + version.error());
    return std::to_string(version.value());
}

Answer export_project_json(const std::string& project_id, DatabaseManager& db) {
    if (auto blank = first_blank({{"project_id", project_id}})) return *blank;
    auto exported = db.db_export_project_json(project_id);
    if (!exported) return fail(exported.error());  // the database layer's message alone
    return json_text::quote(exported.value());  // answered as a string holding the JSON text
}

// ---- secure values ----------------------------------------------------------------------------------

Answer store_secure_value(const std::string& key, const std::string& value) {
    if (auto stored = store::secure::store(key, value); !stored) return fail(stored.error());
    return std::string("null");
}

Answer get_secure_value(const std::string& key) {
    auto found = store::secure::lookup(key);
    if (!found) return fail(found.error());
    if (!found.value()) return std::string("null");
    return json_text::quote(*found.value());
}

Answer delete_secure_value(const std::string& key) {
    if (auto removed = store::secure::remove(key); !removed) return fail(removed.error());
    return std::string("null");
}

}  // namespace qs::commands
