#pragma once
// The bodies of the record, statistics and secure-value commands. Each answers
// the JSON text of its value ("null" when it has none) or the error string the
// front end is shown. Arguments arrive already extracted and decoded.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/result.h"
#include "store/database_manager.h"
#include "store/records.h"

namespace qs::commands {

using Answer = Result<std::string>;  // JSON text, or the error string

Answer init_db(const std::filesystem::path& data_dir, store::DatabaseManager& db);
Answer load_projects(store::DatabaseManager& db);
Answer save_project(const store::Project& project, store::DatabaseManager& db);
Answer delete_project(const std::string& project_id, store::DatabaseManager& db);
Answer load_chapters(const std::string& project_id, store::DatabaseManager& db);
Answer save_chapter(const store::Chapter& chapter, store::DatabaseManager& db);
Answer delete_chapter(const std::string& chapter_id, store::DatabaseManager& db);
Answer load_acts(const std::string& project_id, store::DatabaseManager& db);
Answer save_act(const store::Act& act, store::DatabaseManager& db);
Answer delete_act(const std::string& act_id, store::DatabaseManager& db);
Answer load_scenes(const std::string& project_id, store::DatabaseManager& db);
Answer save_scene(const store::Scene& scene, store::DatabaseManager& db);
Answer delete_scene(const std::string& scene_id, store::DatabaseManager& db);
Answer load_scene_snapshots(const std::string& scene_id, store::DatabaseManager& db);
Answer save_scene_snapshot(const store::SceneSnapshot& snap, store::DatabaseManager& db);
Answer delete_scene_snapshot(const std::string& id, store::DatabaseManager& db);
Answer load_codex_entries(const std::string& project_id, store::DatabaseManager& db);
Answer save_codex_entry(const store::CodexEntry& entry, store::DatabaseManager& db);
Answer load_codex_custom_types(const std::string& project_id, store::DatabaseManager& db);
Answer save_codex_custom_type(const store::CodexCustomType& cct, store::DatabaseManager& db);
Answer delete_codex_custom_type(const std::string& id, store::DatabaseManager& db);
Answer load_canvas_nodes(const std::string& project_id, store::DatabaseManager& db);
Answer upsert_canvas_node(const store::CanvasNode& node, store::DatabaseManager& db);
Answer update_canvas_node_position(const std::string& node_id, double x, double y, const std::string& updated_at,
                                   store::DatabaseManager& db);
Answer delete_canvas_node(const std::string& node_id, store::DatabaseManager& db);
Answer load_canvas_edges(const std::string& project_id, store::DatabaseManager& db);
Answer upsert_canvas_edge(const store::CanvasEdge& edge, store::DatabaseManager& db);
Answer delete_canvas_edge(const std::string& edge_id, store::DatabaseManager& db);
Answer load_writing_plans(const std::string& project_id, store::DatabaseManager& db);
Answer save_writing_plan(const store::WritingPlan& plan, store::DatabaseManager& db);
Answer delete_writing_plan(const std::string& id, store::DatabaseManager& db);
Answer load_appointments(const std::string& project_id, store::DatabaseManager& db);
Answer save_appointment(const store::Appointment& appt, store::DatabaseManager& db);
Answer delete_appointment(const std::string& id, store::DatabaseManager& db);
Answer save_writing_stats(const store::WritingStats& stats, store::DatabaseManager& db);
Answer get_global_stats(store::DatabaseManager& db);
Answer get_schema_version(store::DatabaseManager& db);
Answer export_project_json(const std::string& project_id, store::DatabaseManager& db);

Answer store_secure_value(const std::string& key, const std::string& value);
Answer get_secure_value(const std::string& key);
Answer delete_secure_value(const std::string& key);

}  // namespace qs::commands
