/*
 * Turns records into JSON text or export values, and JSON arguments back into records, by walking
 * one field table per record type. A table entry holds its member pointer in a variant; std::visit
 * recovers the member's type, and overload resolution then picks the matching writer or converter.
 * Decoding runs from decode_record through decode_object or decode_array to convert_field and
 * convert_into, and the first failure is returned instead of a record. GlobalStats has no field
 * table, so its writer carries its own key list.
 */
#include "store/records.h"

#include <cmath>

#include "store/json_convert.h"
#include "store/json_text.h"

namespace qs::store {

using nlohmann::json;

// ---- field tables (declaration order = JSON order = column order) ----------

const std::array<Field<Project>, 6> RecordSpec<Project>::fields{{
    {"id", "id", &Project::id},
    {"title", "title", &Project::title},
    {"description", "description", &Project::description},
    {"created_at", "created_at", &Project::created_at},
    {"updated_at", "updated_at", &Project::updated_at},
    {"theme", "theme", &Project::theme},
}};

// Position matters as well as content: entry i is bound as parameter i + 1, so word_count, at
// index 4, is ?5 in the upsert. The id must stay first in each table, because the upsert leaves
// index 0 out of its update list.
const std::array<Field<Scene>, 7> RecordSpec<Scene>::fields{{
    {"id", "id", &Scene::id},
    {"project_id", "project_id", &Scene::project_id},
    {"title", "title", &Scene::title},
    {"content", "content", &Scene::content},
    {"word_count", "word_count", &Scene::word_count},
    {"created_at", "created_at", &Scene::created_at},
    {"updated_at", "updated_at", &Scene::updated_at},
}};

// A NULL in aliases is read as the text "[]". The column sits sixth here but last in the database
// table, where ALTER TABLE adds it; that is harmless because the statements name their columns.
const std::array<Field<CodexEntry>, 8> RecordSpec<CodexEntry>::fields{{
    {"id", "id", &CodexEntry::id},
    {"project_id", "project_id", &CodexEntry::project_id},
    {"entry_type", "entry_type", &CodexEntry::entry_type},
    {"title", "title", &CodexEntry::title},
    {"description", "description", &CodexEntry::description},
    {"aliases", "aliases", &CodexEntry::aliases, "[]"},
    {"created_at", "created_at", &CodexEntry::created_at},
    {"updated_at", "updated_at", &CodexEntry::updated_at},
}};

// Needed for decoding and saving only: answered_as_json is false for this record, so the
// constraint on both JSON writers rejects it, and its empty load text makes load_statement fail to
// compile.
const std::array<Field<WritingStats>, 5> RecordSpec<WritingStats>::fields{{
    {"id", "id", &WritingStats::id},
    {"project_id", "project_id", &WritingStats::project_id},
    {"session_date", "session_date", &WritingStats::session_date},
    {"words_written", "words_written", &WritingStats::words_written},
    {"duration_minutes", "duration_minutes", &WritingStats::duration_minutes},
}};

// The JSON key order maps to the column ord, since ORDER is an SQL keyword and the statements
// write column names unquoted. word_target and act_id are optional members: an object may leave
// them out, and they are written as null when they have no value.
const std::array<Field<Chapter>, 9> RecordSpec<Chapter>::fields{{
    {"id", "id", &Chapter::id},
    {"project_id", "project_id", &Chapter::project_id},
    {"title", "title", &Chapter::title},
    {"order", "ord", &Chapter::order},
    {"notes", "notes", &Chapter::notes, ""},
    {"word_target", "word_target", &Chapter::word_target},
    {"act_id", "act_id", &Chapter::act_id},
    {"created_at", "created_at", &Chapter::created_at},
    {"updated_at", "updated_at", &Chapter::updated_at},
}};

const std::array<Field<Act>, 5> RecordSpec<Act>::fields{{
    {"id", "id", &Act::id},
    {"project_id", "project_id", &Act::project_id},
    {"label", "label", &Act::label},
    {"order", "ord", &Act::order},
    {"created_at", "created_at", &Act::created_at},
}};

// data_json is a string member, so it is answered as a quoted JSON string, not as a nested object:
// the text {} comes out as "{}". The two positions go through the double writer, which lays out
// 120 as 120.0.
const std::array<Field<CanvasNode>, 8> RecordSpec<CanvasNode>::fields{{
    {"id", "id", &CanvasNode::id},
    {"project_id", "project_id", &CanvasNode::project_id},
    {"node_type", "node_type", &CanvasNode::node_type},
    {"position_x", "position_x", &CanvasNode::position_x},
    {"position_y", "position_y", &CanvasNode::position_y},
    {"data_json", "data_json", &CanvasNode::data_json},
    {"created_at", "created_at", &CanvasNode::created_at},
    {"updated_at", "updated_at", &CanvasNode::updated_at},
}};

// The fallbacks for label and edge_type match the column defaults in the schema. They concern
// NULLs read from the database; the decoder ignores them, so an object without edge_type is still
// refused.
const std::array<Field<CanvasEdge>, 7> RecordSpec<CanvasEdge>::fields{{
    {"id", "id", &CanvasEdge::id},
    {"project_id", "project_id", &CanvasEdge::project_id},
    {"source", "source", &CanvasEdge::source},
    {"target", "target", &CanvasEdge::target},
    {"label", "label", &CanvasEdge::label, ""},
    {"edge_type", "edge_type", &CanvasEdge::edge_type, "default"},
    {"created_at", "created_at", &CanvasEdge::created_at},
}};

const std::array<Field<CodexCustomType>, 4> RecordSpec<CodexCustomType>::fields{{
    {"id", "id", &CodexCustomType::id},
    {"project_id", "project_id", &CodexCustomType::project_id},
    {"label", "label", &CodexCustomType::label},
    {"created_at", "created_at", &CodexCustomType::created_at},
}};

// target_date is text, and the load sorts by it as text, so plans come out in date order only if
// the stored format sorts that way.
const std::array<Field<WritingPlan>, 7> RecordSpec<WritingPlan>::fields{{
    {"id", "id", &WritingPlan::id},
    {"project_id", "project_id", &WritingPlan::project_id},
    {"title", "title", &WritingPlan::title},
    {"target_words", "target_words", &WritingPlan::target_words},
    {"target_date", "target_date", &WritingPlan::target_date},
    {"created_at", "created_at", &WritingPlan::created_at},
    {"updated_at", "updated_at", &WritingPlan::updated_at},
}};

const std::array<Field<Appointment>, 6> RecordSpec<Appointment>::fields{{
    {"id", "id", &Appointment::id},
    {"project_id", "project_id", &Appointment::project_id},
    {"title", "title", &Appointment::title},
    {"date", "date", &Appointment::date},
    {"note", "note", &Appointment::note, ""},
    {"created_at", "created_at", &Appointment::created_at},
}};

// Belongs to a scene, not directly to a project: the second field is scene_id, which is also what
// the load selects by.
const std::array<Field<SceneSnapshot>, 5> RecordSpec<SceneSnapshot>::fields{{
    {"id", "id", &SceneSnapshot::id},
    {"scene_id", "scene_id", &SceneSnapshot::scene_id},
    {"content", "content", &SceneSnapshot::content},
    {"word_count", "word_count", &SceneSnapshot::word_count},
    {"created_at", "created_at", &SceneSnapshot::created_at},
}};

// ---- writing ----------------------------------------------------------------

namespace {

void append_field_value(std::string& out, const std::string& v) { json_text::append_string(out, v); }
void append_field_value(std::string& out, std::int64_t v) { json_text::append_i64(out, v); }
void append_field_value(std::string& out, std::uint64_t v) { json_text::append_u64(out, v); }
void append_field_value(std::string& out, double v) { json_text::append_f64(out, v); }
// The plain overloads must be declared above this template. A call for an integer or double has no
// associated namespace to search, so an overload added further down would not be found when the
// template is instantiated.
template <class T>
void append_field_value(std::string& out, const std::optional<T>& v) {
    if (v) {
        append_field_value(out, *v);
    } else {
        out += "null";
    }
}

// The string's bytes go into the value unchanged; replacing bytes that are not UTF-8 happens in
// append_string, on the text path.
json export_field_value(const std::string& v) { return v; }
json export_field_value(std::int64_t v) { return v; }
json export_field_value(std::uint64_t v) { return v; }
// json(v) would hold NaN or infinity as a number. Storing null instead keeps the export in step
// with append_f64, which writes null for the same values.
json export_field_value(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
template <class T>
json export_field_value(const std::optional<T>& v) {
    return v ? export_field_value(*v) : json(nullptr);
}

}  // namespace

// Appends without clearing out, which lets to_json_array build a whole list in one string. An Act
// with order 2 becomes {"id":"a","project_id":"p","label":"One","order":2,"created_at":"t"}.
template <AnsweredRecord R>
void append_json_text(std::string& out, const R& record) {
    out += '{';
    bool first = true;
    for (const auto& field : RecordSpec<R>::fields) {
        if (!first) out += ',';
        first = false;
        json_text::append_string(out, field.key);
        out += ':';
        std::visit([&](auto member) { append_field_value(out, record.*member); }, field.member);
    }
    out += '}';
}

// Every field gets a key, with null for an absent optional. Declaration order is lost because the
// JSON object sorts its keys: an Act comes out as created_at, id, label, order, project_id.
template <AnsweredRecord R>
json to_export_value(const R& record) {
    json value = json::object();
    for (const auto& field : RecordSpec<R>::fields)
        std::visit([&](auto member) { value[std::string(field.key)] = export_field_value(record.*member); },
                   field.member);
    return value;
}

void append_json_text(std::string& out, const GlobalStats& stats) {
    // The order of this list is the order of the keys in the answer. All six totals are signed
    // 64-bit, so append_i64 is called directly without a visit.
    const std::pair<const char*, std::int64_t> totals[] = {
        {"total_words", stats.total_words},
        {"total_scenes", stats.total_scenes},
        {"total_projects", stats.total_projects},
        {"total_codex_entries", stats.total_codex_entries},
        {"total_sessions", stats.total_sessions},
        {"total_minutes", stats.total_minutes},
    };
    out += '{';
    bool first = true;
    for (const auto& [key, value] : totals) {
        if (!first) out += ',';
        first = false;
        json_text::append_string(out, key);
        out += ':';
        json_text::append_i64(out, value);
    }
    out += '}';
}

std::string to_json_text(const GlobalStats& stats) {
    std::string out;
    append_json_text(out, stats);
    return out;
}

// ---- decoding ---------------------------------------------------------------

namespace {

// Each convert_into overload assigns the target only after the conversion succeeds and passes the
// converter's error on unchanged. The member's type, not the JSON value's, decides which
// conversion is tried.
Result<void> convert_into(std::string& target, const json& value) {
    auto text = json_convert::to_text(value);
    if (!text) return fail(text.error());
    target = std::move(text.value());
    return {};
}

Result<void> convert_into(std::int64_t& target, const json& value) {
    auto number = json_convert::to_i64(value);
    if (!number) return fail(number.error());
    target = number.value();
    return {};
}

Result<void> convert_into(std::uint64_t& target, const json& value) {
    auto number = json_convert::to_u64(value);
    if (!number) return fail(number.error());
    target = number.value();
    return {};
}

Result<void> convert_into(double& target, const json& value) {
    auto number = json_convert::to_f64(value);
    if (!number) return fail(number.error());
    target = number.value();
    return {};
}

// null leaves an optional without a value; anything else must convert.
template <class T>
Result<void> convert_into(std::optional<T>& target, const json& value) {
    if (value.is_null()) {
        target.reset();
        return {};
    }
    // Converting into a separate value means a failure leaves the optional as it was, rather than
    // holding a half-made value.
    T inner{};
    auto converted = convert_into(inner, value);
    if (!converted) return converted;
    target = std::move(inner);
    return {};
}

template <class R>
Result<void> convert_field(R& record, const Field<R>& field, const json& value) {
    return std::visit([&](auto member) { return convert_into(record.*member, value); }, field.member);
}

// Lists the optional alternatives of Member by hand. An optional of another type added to that
// variant must be added here too, or decode_object would report its absent key as a missing field.
template <class R>
bool is_optional(const Field<R>& field) {
    return std::holds_alternative<std::optional<std::int64_t> R::*>(field.member) ||
           std::holds_alternative<std::optional<std::string> R::*>(field.member);
}

// A Chapter object without word_target and act_id decodes with both empty, while one without title
// fails with "missing field `title`".
template <class R>
Result<R> decode_object(const json& value) {
    const auto& fields = RecordSpec<R>::fields;
    R record{};
    // One flag per table entry. fields is a reference to a const array, so decay_t strips both
    // before tuple_size_v can be asked for the length.
    std::array<bool, std::tuple_size_v<std::decay_t<decltype(fields)>>> seen{};
    // nlohmann::json keeps object keys sorted, so this visits them in byte order.
    for (const auto& [key, element] : value.items()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].key != key) continue;
            if (seen[i]) return fail("duplicate field `" + std::string(key) + "`");
            seen[i] = true;
            // The first bad value in key order ends the decoding: if both label and created_at of
            // an Act are wrong, the error is the one for created_at.
            auto converted = convert_field(record, fields[i], element);
            if (!converted) return fail(converted.error());
            break;
        }
    }
    // Runs once all present keys have converted, so a bad value is reported ahead of a missing
    // key. Among missing keys, the first in declaration order is named.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!seen[i] && !is_optional(fields[i])) return fail("missing field `" + std::string(fields[i].key) + "`");
    return record;
}

// Fields are matched by position alone, so an optional one still needs its place, filled with null
// when absent.
template <class R>
Result<R> decode_array(const json& value) {
    const auto& fields = RecordSpec<R>::fields;
    const std::string name(RecordSpec<R>::name);
    R record{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Checked as each position is reached, so a bad early element is reported before a short
        // length. Three good elements for a Project give "invalid length 3, expected struct
        // Project with 6 elements".
        if (i >= value.size())
            return fail("invalid length " + std::to_string(value.size()) + ", expected struct " + name + " with " +
                        std::to_string(fields.size()) + " elements");
        auto converted = convert_field(record, fields[i], value[i]);
        if (!converted) return fail(converted.error());
    }
    if (value.size() > fields.size())
        return fail("invalid length " + std::to_string(value.size()) + ", expected fewer elements in array");
    return record;
}

}  // namespace

// The JSON value's own shape picks the decoder; null, strings, numbers and booleans are refused
// with an error naming the expected struct.
template <class R>
Result<R> decode_record(const json& value) {
    if (value.is_object()) return decode_object<R>(value);
    if (value.is_array()) return decode_array<R>(value);
    return fail(json_convert::invalid_type(value, "struct " + std::string(RecordSpec<R>::name)));
}

// ---- instantiations ---------------------------------------------------------

#define QS_DECODABLE(Type) template Result<Type> decode_record<Type>(const json&);
#define QS_ANSWERED(Type)                                              \
    template void append_json_text<Type>(std::string&, const Type&);   \
    template json to_export_value<Type>(const Type&);

// The template bodies are visible only in this translation unit, so a new record needs a line in
// these lists; without it, callers elsewhere compile but fail to link.
QS_DECODABLE(Project)
QS_DECODABLE(Scene)
QS_DECODABLE(CodexEntry)
QS_DECODABLE(WritingStats)
QS_DECODABLE(Chapter)
QS_DECODABLE(Act)
QS_DECODABLE(CanvasNode)
QS_DECODABLE(CanvasEdge)
QS_DECODABLE(CodexCustomType)
QS_DECODABLE(WritingPlan)
QS_DECODABLE(Appointment)
QS_DECODABLE(SceneSnapshot)

QS_ANSWERED(Project)
QS_ANSWERED(Scene)
QS_ANSWERED(CodexEntry)
QS_ANSWERED(Chapter)
QS_ANSWERED(Act)
QS_ANSWERED(CanvasNode)
QS_ANSWERED(CanvasEdge)
QS_ANSWERED(CodexCustomType)
QS_ANSWERED(WritingPlan)
QS_ANSWERED(Appointment)
QS_ANSWERED(SceneSnapshot)

}  // namespace qs::store
