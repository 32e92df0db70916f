#pragma once
// The fixed statements of each record. Values are bound by position only
// (?1 = the first field in declaration order); nothing is ever spliced in.
//
// Saves overwrite the existing row in place (ON CONFLICT ... DO UPDATE). A
// REPLACE would delete the row first, and with foreign keys on the delete
// cascades: re-saving a project would wipe its scenes, chapters and snapshots.
#include <string_view>

#include "store/records.h"

namespace qs::store {

template <class R>
struct RecordStatements;

template <>
struct RecordStatements<Project> {
    static constexpr std::string_view upsert =
        "INSERT INTO projects (id, title, description, created_at, updated_at, theme) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(id) DO UPDATE SET "
        "title = excluded.title, description = excluded.description, created_at = excluded.created_at, "
        "updated_at = excluded.updated_at, theme = excluded.theme";
    static constexpr std::string_view load =
        "SELECT id, title, description, created_at, updated_at, theme FROM projects ORDER BY updated_at DESC";
};

template <>
struct RecordStatements<Scene> {
    static constexpr std::string_view upsert =
        "INSERT INTO scenes (id, project_id, title, content, word_count, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, title = excluded.title, content = excluded.content, "
        "word_count = excluded.word_count, created_at = excluded.created_at, updated_at = excluded.updated_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, title, content, word_count, created_at, updated_at FROM scenes "
        "WHERE project_id = ?1 ORDER BY created_at";
};

template <>
struct RecordStatements<CodexEntry> {
    static constexpr std::string_view upsert =
        "INSERT INTO codex_entries (id, project_id, entry_type, title, description, aliases, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, entry_type = excluded.entry_type, title = excluded.title, "
        "description = excluded.description, aliases = excluded.aliases, created_at = excluded.created_at, "
        "updated_at = excluded.updated_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, entry_type, title, description, aliases, created_at, updated_at FROM codex_entries "
        "WHERE project_id = ?1 ORDER BY created_at";
};

template <>
struct RecordStatements<WritingStats> {
    static constexpr std::string_view upsert =
        "INSERT INTO writing_stats (id, project_id, session_date, words_written, duration_minutes) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, session_date = excluded.session_date, "
        "words_written = excluded.words_written, duration_minutes = excluded.duration_minutes";
};

template <>
struct RecordStatements<Chapter> {
    static constexpr std::string_view upsert =
        "INSERT INTO chapters (id, project_id, title, ord, notes, word_target, act_id, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, title = excluded.title, ord = excluded.ord, notes = excluded.notes, "
        "word_target = excluded.word_target, act_id = excluded.act_id, created_at = excluded.created_at, "
        "updated_at = excluded.updated_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, title, ord, notes, word_target, act_id, created_at, updated_at FROM chapters "
        "WHERE project_id = ?1 ORDER BY ord, created_at";
};

template <>
struct RecordStatements<Act> {
    static constexpr std::string_view upsert =
        "INSERT INTO acts (id, project_id, label, ord, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, label = excluded.label, ord = excluded.ord, "
        "created_at = excluded.created_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, label, ord, created_at FROM acts WHERE project_id = ?1 ORDER BY ord";
};

template <>
struct RecordStatements<CanvasNode> {
    static constexpr std::string_view upsert =
        "INSERT INTO canvas_nodes (id, project_id, node_type, position_x, position_y, data_json, created_at, "
        "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, node_type = excluded.node_type, position_x = excluded.position_x, "
        "position_y = excluded.position_y, data_json = excluded.data_json, created_at = excluded.created_at, "
        "updated_at = excluded.updated_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, node_type, position_x, position_y, data_json, created_at, updated_at "
        "FROM canvas_nodes WHERE project_id = ?1 ORDER BY created_at";
};

template <>
struct RecordStatements<CanvasEdge> {
    static constexpr std::string_view upsert =
        "INSERT INTO canvas_edges (id, project_id, source, target, label, edge_type, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, source = excluded.source, target = excluded.target, "
        "label = excluded.label, edge_type = excluded.edge_type, created_at = excluded.created_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, source, target, label, edge_type, created_at FROM canvas_edges "
        "WHERE project_id = ?1 ORDER BY created_at";
};

template <>
struct RecordStatements<CodexCustomType> {
    static constexpr std::string_view upsert =
        "INSERT INTO codex_custom_types (id, project_id, label, created_at) "
        "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, label = excluded.label, created_at = excluded.created_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, label, created_at FROM codex_custom_types WHERE project_id = ?1 ORDER BY created_at";
};

template <>
struct RecordStatements<WritingPlan> {
    static constexpr std::string_view upsert =
        "INSERT INTO writing_plans (id, project_id, title, target_words, target_date, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, title = excluded.title, target_words = excluded.target_words, "
        "target_date = excluded.target_date, created_at = excluded.created_at, updated_at = excluded.updated_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, title, target_words, target_date, created_at, updated_at FROM writing_plans "
        "WHERE project_id = ?1 ORDER BY target_date";
};

template <>
struct RecordStatements<Appointment> {
    static constexpr std::string_view upsert =
        "INSERT INTO appointments (id, project_id, title, date, note, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(id) DO UPDATE SET "
        "project_id = excluded.project_id, title = excluded.title, date = excluded.date, note = excluded.note, "
        "created_at = excluded.created_at";
    static constexpr std::string_view load =
        "SELECT id, project_id, title, date, note, created_at FROM appointments WHERE project_id = ?1 ORDER BY date";
};

template <>
struct RecordStatements<SceneSnapshot> {
    static constexpr std::string_view upsert =
        "INSERT INTO scene_snapshots (id, scene_id, content, word_count, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET "
        "scene_id = excluded.scene_id, content = excluded.content, word_count = excluded.word_count, "
        "created_at = excluded.created_at";
    static constexpr std::string_view load =
        "SELECT id, scene_id, content, word_count, created_at FROM scene_snapshots "
        "WHERE scene_id = ?1 ORDER BY created_at DESC";
};

}  // namespace qs::store
