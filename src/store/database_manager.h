#pragma once
// The program's one SQLite connection, behind one lock. Every method holds the
// lock for all of its statements and never across two methods. Before a
// successful open_database (or after a thread left a method by an exception,
// which poisons the lock) every method answers the not-open error.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/result.h"
#include "store/records.h"

namespace qs::store {

namespace sql {
class Connection;
}

// The text of every method that finds no usable connection.
inline constexpr const char* kNotOpenError = "Query is not read-only";

class DatabaseManager {
public:
    DatabaseManager();
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // Opens (creating if missing) the file and its schema, then replaces the
    // connection held; on failure the held connection stays.
    Result<void> open_database(const std::string& path);
    bool is_open();

    Result<void> db_save_project(const Project& project);
    Result<std::vector<Project>> db_load_projects();
    Result<void> db_delete_project(const std::string& id);

    Result<void> db_save_scene(const Scene& scene);
    Result<std::vector<Scene>> db_load_scenes(const std::string& project_id);
    Result<void> db_delete_scene(const std::string& id);

    Result<void> db_save_chapter(const Chapter& chapter);
    Result<std::vector<Chapter>> db_load_chapters(const std::string& project_id);
    Result<void> db_delete_chapter(const std::string& id);

    Result<void> db_save_act(const Act& act);
    Result<std::vector<Act>> db_load_acts(const std::string& project_id);
    Result<void> db_delete_act(const std::string& id);

    Result<void> db_save_codex_entry(const CodexEntry& entry);
    Result<std::vector<CodexEntry>> db_load_codex_entries(const std::string& project_id);

    Result<void> db_save_codex_custom_type(const CodexCustomType& type);
    Result<std::vector<CodexCustomType>> db_load_codex_custom_types(const std::string& project_id);
    Result<void> db_delete_codex_custom_type(const std::string& id);

    Result<void> db_upsert_canvas_node(const CanvasNode& node);
    Result<std::vector<CanvasNode>> db_load_canvas_nodes(const std::string& project_id);
    Result<void> db_update_canvas_node_position(const std::string& id, double x, double y,
                                                const std::string& updated_at);
    // The node and the edges of its own project that start or end at it, in
    // one transaction: either both go or neither does.
    Result<void> db_delete_canvas_node(const std::string& id);

    Result<void> db_upsert_canvas_edge(const CanvasEdge& edge);
    Result<std::vector<CanvasEdge>> db_load_canvas_edges(const std::string& project_id);
    Result<void> db_delete_canvas_edge(const std::string& id);

    Result<void> db_save_writing_plan(const WritingPlan& plan);
    Result<std::vector<WritingPlan>> db_load_writing_plans(const std::string& project_id);
    Result<void> db_delete_writing_plan(const std::string& id);

    Result<void> db_save_appointment(const Appointment& appointment);
    Result<std::vector<Appointment>> db_load_appointments(const std::string& project_id);
    Result<void> db_delete_appointment(const std::string& id);

    Result<void> db_save_scene_snapshot(const SceneSnapshot& snapshot);
    Result<std::vector<SceneSnapshot>> db_load_scene_snapshots(const std::string& scene_id);
    Result<void> db_delete_scene_snapshot(const std::string& id);

    Result<void> db_save_writing_stats(const WritingStats& stats);

    Result<GlobalStats> db_get_global_stats();
    Result<std::int64_t> db_get_schema_version();
    // Chapters, acts, canvas nodes and edges, custom codex types, writing plans
    // and appointments of the project, as compact JSON with keys in byte order.
    Result<std::string> db_export_project_json(const std::string& project_id);

private:
    template <class Work>
    auto with_connection(Work&& work) -> decltype(work(std::declval<sql::Connection&>()));

    template <class R>
    Result<void> save(const R& record, bool reuse_statement = true);
    template <class R>
    Result<std::vector<R>> load(const std::string* bound_id);
    Result<void> run_by_id(const char* statement, const std::string& id);

    std::mutex mutex_;
    std::unique_ptr<sql::Connection> connection_;
    bool poisoned_ = false;
};

}  // namespace qs::store
