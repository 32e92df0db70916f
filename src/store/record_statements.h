#pragma once
// The fixed statements of each record, made from its field table
// (records.cpp): the columns, in declaration order, are written nowhere else.
// Values are bound by position only (?1 = the first field); nothing is ever
// spliced in but the table's own column names.
//
// Saves overwrite the existing row in place (ON CONFLICT ... DO UPDATE). A
// REPLACE would delete the row first, and with foreign keys on the delete
// cascades: re-saving a project would wipe its scenes, chapters and snapshots.
#include <string>
#include <string_view>

#include "store/records.h"

namespace qs::store {

// Each record's table, and what its load selects by and sorts by.
template <class R>
struct RecordTable;

// record                                  table                   load: which rows, in which order
template <> struct RecordTable<Project>         { static constexpr std::string_view name = "projects",           load = "ORDER BY updated_at DESC"; };
template <> struct RecordTable<Scene>           { static constexpr std::string_view name = "scenes",             load = "WHERE project_id = ?1 ORDER BY created_at"; };
template <> struct RecordTable<CodexEntry>      { static constexpr std::string_view name = "codex_entries",      load = "WHERE project_id = ?1 ORDER BY created_at"; };
template <> struct RecordTable<WritingStats>    { static constexpr std::string_view name = "writing_stats",      load = ""; };
template <> struct RecordTable<Chapter>         { static constexpr std::string_view name = "chapters",           load = "WHERE project_id = ?1 ORDER BY ord, created_at"; };
template <> struct RecordTable<Act>             { static constexpr std::string_view name = "acts",               load = "WHERE project_id = ?1 ORDER BY ord"; };
template <> struct RecordTable<CanvasNode>      { static constexpr std::string_view name = "canvas_nodes",       load = "WHERE project_id = ?1 ORDER BY created_at"; };
template <> struct RecordTable<CanvasEdge>      { static constexpr std::string_view name = "canvas_edges",       load = "WHERE project_id = ?1 ORDER BY created_at"; };
template <> struct RecordTable<CodexCustomType> { static constexpr std::string_view name = "codex_custom_types", load = "WHERE project_id = ?1 ORDER BY created_at"; };
template <> struct RecordTable<WritingPlan>     { static constexpr std::string_view name = "writing_plans",      load = "WHERE project_id = ?1 ORDER BY target_date"; };
template <> struct RecordTable<Appointment>     { static constexpr std::string_view name = "appointments",       load = "WHERE project_id = ?1 ORDER BY date"; };
template <> struct RecordTable<SceneSnapshot>   { static constexpr std::string_view name = "scene_snapshots",    load = "WHERE scene_id = ?1 ORDER BY created_at DESC"; };

namespace statement_text {

// "a, b, c", `each` turning a column into its piece.
template <class R, class Piece>
std::string joined(Piece&& each, std::size_t skip = 0) {
    std::string out;
    const auto& fields = RecordSpec<R>::fields;
    for (std::size_t i = skip; i < fields.size(); ++i) {
        if (!out.empty()) out += ", ";
        out += each(i, fields[i].column);
    }
    return out;
}

}  // namespace statement_text

// INSERT INTO t (every column) VALUES (?1, ...) ON CONFLICT(id) DO UPDATE SET
// every column but the id (the first field) = excluded.column.
template <class R>
const std::string& upsert_statement() {
    using namespace statement_text;
    static const std::string text = [] {
        auto column = [](std::size_t, std::string_view name) { return std::string(name); };
        auto parameter = [](std::size_t i, std::string_view) { return "?" + std::to_string(i + 1); };
        auto update = [](std::size_t, std::string_view name) {
            return std::string(name) + " = excluded." + std::string(name);
        };
        return "INSERT INTO " + std::string(RecordTable<R>::name) + " (" + joined<R>(column) + ") VALUES (" +
               joined<R>(parameter) + ") ON CONFLICT(id) DO UPDATE SET " + joined<R>(update, 1);
    }();
    return text;
}

// SELECT every column FROM t, then the record's choice of rows and order.
template <class R>
const std::string& load_statement() {
    static_assert(!RecordTable<R>::load.empty(), "this record is never loaded");
    using namespace statement_text;
    static const std::string text = [] {
        auto column = [](std::size_t, std::string_view name) { return std::string(name); };
        return "SELECT " + joined<R>(column) + " FROM " + std::string(RecordTable<R>::name) + " " +
               std::string(RecordTable<R>::load);
    }();
    return text;
}

}  // namespace qs::store
