#pragma once
// The twelve records the front end saves and loads, with their JSON forms.
// Every record is described once, by a field table (JSON key, column, member),
// and the JSON writer, the decoder, the export value and the database binding
// all walk that table, so a field's name, type and position cannot drift apart.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace qs::store {

struct Project {
    std::string id;
    std::string title;
    std::string description;
    std::string created_at;
    std::string updated_at;
    std::string theme;
};

struct Scene {
    std::string id;
    std::string project_id;
    std::string title;
    std::string content;
    std::uint64_t word_count = 0;
    std::string created_at;
    std::string updated_at;
};

struct CodexEntry {
    std::string id;
    std::string project_id;
    std::string entry_type;
    std::string title;
    std::string description;
    std::string aliases;  // a JSON array held as text
    std::string created_at;
    std::string updated_at;
};

struct WritingStats {
    std::string id;
    std::string project_id;
    std::string session_date;
    std::uint64_t words_written = 0;
    std::uint64_t duration_minutes = 0;
};

struct Chapter {
    std::string id;
    std::string project_id;
    std::string title;
    std::int64_t order = 0;
    std::string notes;
    std::optional<std::int64_t> word_target;
    std::optional<std::string> act_id;
    std::string created_at;
    std::string updated_at;
};

struct Act {
    std::string id;
    std::string project_id;
    std::string label;
    std::int64_t order = 0;
    std::string created_at;
};

struct CanvasNode {
    std::string id;
    std::string project_id;
    std::string node_type;
    double position_x = 0;
    double position_y = 0;
    std::string data_json;  // a JSON object held as text
    std::string created_at;
    std::string updated_at;
};

struct CanvasEdge {
    std::string id;
    std::string project_id;
    std::string source;
    std::string target;
    std::string label;
    std::string edge_type;
    std::string created_at;
};

struct CodexCustomType {
    std::string id;
    std::string project_id;
    std::string label;
    std::string created_at;
};

struct WritingPlan {
    std::string id;
    std::string project_id;
    std::string title;
    std::int64_t target_words = 0;
    std::string target_date;
    std::string created_at;
    std::string updated_at;
};

struct Appointment {
    std::string id;
    std::string project_id;
    std::string title;
    std::string date;
    std::string note;
    std::string created_at;
};

struct SceneSnapshot {
    std::string id;
    std::string scene_id;
    std::string content;
    std::int64_t word_count = 0;  // signed, unlike Scene::word_count
    std::string created_at;
};

struct GlobalStats {
    std::int64_t total_words = 0;
    std::int64_t total_scenes = 0;
    std::int64_t total_projects = 0;
    std::int64_t total_codex_entries = 0;
    std::int64_t total_sessions = 0;
    std::int64_t total_minutes = 0;
};

// ---- field tables -------------------------------------------------------

template <class R>
using Member = std::variant<std::string R::*, std::int64_t R::*, std::uint64_t R::*, double R::*,
                            std::optional<std::int64_t> R::*, std::optional<std::string> R::*>;

template <class R>
struct Field {
    std::string_view key;     // JSON key
    std::string_view column;  // SQLite column (differs only for `order`)
    Member<R> member;
    // A text column that may hold NULL, read as this text. Every other NULL in a
    // non-optional column is a read error.
    const char* null_reads_as = nullptr;
};

// Specialised below for each record: its name (as decoding errors spell it),
// its field table in declaration order, and whether it is ever answered as JSON.
template <class R>
struct RecordSpec;

#define QS_RECORD_SPEC(Type, Count, Answered)                     \
    template <>                                                   \
    struct RecordSpec<Type> {                                     \
        static constexpr std::string_view name = #Type;           \
        static constexpr bool answered_as_json = Answered;        \
        static const std::array<Field<Type>, Count> fields;       \
    }

QS_RECORD_SPEC(Project, 6, true);
QS_RECORD_SPEC(Scene, 7, true);
QS_RECORD_SPEC(CodexEntry, 8, true);
QS_RECORD_SPEC(WritingStats, 5, false);
QS_RECORD_SPEC(Chapter, 9, true);
QS_RECORD_SPEC(Act, 5, true);
QS_RECORD_SPEC(CanvasNode, 8, true);
QS_RECORD_SPEC(CanvasEdge, 7, true);
QS_RECORD_SPEC(CodexCustomType, 4, true);
QS_RECORD_SPEC(WritingPlan, 7, true);
QS_RECORD_SPEC(Appointment, 6, true);
QS_RECORD_SPEC(SceneSnapshot, 5, true);

#undef QS_RECORD_SPEC

template <class R>
concept Record = requires { RecordSpec<R>::fields; };

template <class R>
concept AnsweredRecord = Record<R> && RecordSpec<R>::answered_as_json;

// ---- JSON forms ---------------------------------------------------------

// Compact text, fields in declaration order, absent optionals as null.
template <AnsweredRecord R>
void append_json_text(std::string& out, const R& record);
void append_json_text(std::string& out, const GlobalStats& stats);

template <AnsweredRecord R>
std::string to_json_text(const R& record) {
    std::string out;
    append_json_text(out, record);
    return out;
}
std::string to_json_text(const GlobalStats& stats);

// A list of records as one JSON array, in list order.
template <AnsweredRecord R>
std::string to_json_array(const std::vector<R>& records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i != 0) out += ',';
        append_json_text(out, records[i]);
    }
    out += ']';
    return out;
}

// The value put into the project export; its keys sort in byte order.
template <AnsweredRecord R>
nlohmann::json to_export_value(const R& record);

// A record from a command argument: an object (unknown keys skipped) or an
// array of every field in declaration order. Errors are the words the front
// end is shown inside the dispatcher's "invalid args" text.
template <class R>
Result<R> decode_record(const nlohmann::json& value);

}  // namespace qs::store
