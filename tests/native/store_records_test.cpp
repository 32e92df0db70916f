/*
 * Pins the exact JSON text of the store's records and the exact words of decoding errors. Sample
 * records from the support header are encoded and compared whole, then checked as export values
 * with sorted keys. For decoding, decode_as parses a text, decodes it as the record named by a
 * string, and returns either the error or "<ok>" plus the record encoded again, so one string
 * comparison covers both outcomes. The error cases are a table of record name, input and expected
 * words. The tests keep no state between them except the decoder map, which is built once and not
 * changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>

#include "store/json_text.h"
#include "store/records.h"
#include "store_test_support.h"

namespace {

using nlohmann::json;
using namespace qs::store;
namespace t = qs::testing;

// Turns a record into text where it has a text form. The test must be if constexpr: the branch not
// taken is not instantiated, so a type outside AnsweredRecord still compiles here. Such a type
// gives an empty string, and decode_as then answers a bare "<ok>".
template <class R>
std::string encoded(const R& record) {
    if constexpr (AnsweredRecord<R>) {
        return to_json_text(record);
    } else {
        return "";  // WritingStats is never written out
    }
}

// Decodes `text` as the named record and answers the decoding error, or
// "<ok>" followed by the record written back out.
std::string decode_as(const std::string& record, const std::string& text) {
    // Maps a record's name to a function that decodes that type, so that tables can pick the type
    // at run time. The macro turns its argument into both the key and the template argument, which
    // keeps the two from drifting apart. A new record type needs a line here before decode_as can
    // be asked for it.
    static const std::map<std::string, std::function<std::string(const json&)>> decoders = {
#define QS_DECODER(Type)                                                                  \
    {#Type, [](const json& v) {                                                           \
         auto r = decode_record<Type>(v);                                                 \
         return r ? "<ok>" + encoded(r.value()) : r.error();                               \
     }}
        QS_DECODER(Project),    QS_DECODER(Scene),       QS_DECODER(CodexEntry),      QS_DECODER(WritingStats),
        QS_DECODER(Chapter),    QS_DECODER(Act),         QS_DECODER(CanvasNode),      QS_DECODER(CanvasEdge),
        QS_DECODER(CodexCustomType), QS_DECODER(WritingPlan), QS_DECODER(Appointment), QS_DECODER(SceneSnapshot),
#undef QS_DECODER
    };
    // An unknown record name makes at() throw, and malformed JSON makes parse() throw, so inputs
    // must be well-formed JSON. What comes back as an error string is a mismatch between valid
    // JSON and the record.
    return decoders.at(record)(json::parse(text));
}


// ---- writing ----------------------------------------------------------------

TEST(RecordText, EveryRecordIsCompactInDeclarationOrder) {
    // The whole text is compared, so a changed key, a moved field or an added space fails. The
    // expected strings are split over lines by adjacent raw literals, which the compiler joins
    // without anything between them.
    EXPECT_EQ(to_json_text(t::project()),
              R"({"id":"p1","title":"Book","description":"A novel","created_at":"2024-01-01T00:00:00Z",)"
              R"("updated_at":"2024-01-02T00:00:00Z","theme":"dark"})");
    EXPECT_EQ(to_json_text(t::scene()),
              R"({"id":"s1","project_id":"p1","title":"Opening","content":"It was a dark night.","word_count":5,)"
              R"("created_at":"2024-01-01T10:00:00Z","updated_at":"2024-01-01T10:00:00Z"})");
    // The aliases field is itself a string holding JSON, so its quotes are escaped once more:
    // ["A."] appears as "[\"A.\"]". The same goes for data_json in the canvas node.
    EXPECT_EQ(to_json_text(t::codex_entry()),
              R"({"id":"e1","project_id":"p1","entry_type":"character","title":"Ada","description":"Heroine",)"
              R"("aliases":"[\"A.\"]","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::chapter()),
              R"({"id":"c1","project_id":"p1","title":"One","order":0,"notes":"notes","word_target":3000,)"
              R"("act_id":"a1","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::act()),
              R"({"id":"a1","project_id":"p1","label":"Act I","order":0,"created_at":"2024-01-01T00:00:00Z"})");
    // The y position -3.0 must keep its point and zero, so that a float field does not turn into
    // an integer in the text.
    EXPECT_EQ(to_json_text(t::node()),
              R"({"id":"n1","project_id":"p1","node_type":"idea","position_x":12.5,"position_y":-3.0,)"
              R"("data_json":"{\"text\":\"x\"}","created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::edge("g1", "p1", "n1", "n2")),
              R"({"id":"g1","project_id":"p1","source":"n1","target":"n2","label":"knows","edge_type":"default",)"
              R"("created_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::custom_type()),
              R"({"id":"t1","project_id":"p1","label":"Faction","created_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::plan()),
              R"({"id":"w1","project_id":"p1","title":"Draft","target_words":50000,"target_date":"2024-06-01",)"
              R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::appointment()),
              R"({"id":"m1","project_id":"p1","title":"Editor call","date":"2024-03-01","note":"bring notes",)"
              R"("created_at":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(to_json_text(t::snapshot()),
              R"({"id":"v1","scene_id":"s1","content":"Draft text","word_count":2,"created_at":"2024-01-01T11:00:00Z"})");
}

// An empty optional keeps its place and key and is written as null. A reader can thus rely on the
// same set of keys whether or not the chapter has a word target or an act.
TEST(RecordText, AbsentOptionalsAreWrittenAsNullWithTheirKeys) {
    Chapter chapter = t::chapter();
    chapter.word_target.reset();
    chapter.act_id.reset();
    EXPECT_EQ(to_json_text(chapter),
              R"({"id":"c1","project_id":"p1","title":"One","order":0,"notes":"notes","word_target":null,)"
              R"("act_id":null,"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
}

TEST(RecordText, NumbersKeepTheirRangeAndNonFiniteFloatsAreNull) {
    CanvasNode node = t::node();
    // The integer 120 is stored in a double field, so it must come out as 120.0. The infinity next
    // to it has no JSON number and becomes null.
    node.position_x = 120;
    node.position_y = std::numeric_limits<double>::infinity();
    // The searched fragment includes the following comma, so a number that carries on past the
    // expected digits does not match.
    EXPECT_NE(to_json_text(node).find(R"("position_x":120.0,"position_y":null,)"), std::string::npos);

    Scene scene = t::scene();
    // A scene counts words unsigned and a snapshot counts them signed, so each is tried at the far
    // end of its own range: 2^64 - 1 here, -2^63 below. Neither may pass through a double, which
    // holds only 53 bits of precision.
    scene.word_count = std::numeric_limits<std::uint64_t>::max();
    EXPECT_NE(to_json_text(scene).find(R"("word_count":18446744073709551615,)"), std::string::npos);

    SceneSnapshot snap = t::snapshot();
    snap.word_count = std::numeric_limits<std::int64_t>::min();
    EXPECT_NE(to_json_text(snap).find(R"("word_count":-9223372036854775808,)"), std::string::npos);
}

TEST(RecordText, ListsAndTotals) {
    EXPECT_EQ(to_json_array(std::vector<Act>{}), "[]");
    // The expected text is put together from single records, so this checks just the brackets, the
    // comma and the order. The records' own text is pinned above.
    EXPECT_EQ(to_json_array(std::vector<Act>{t::act("a1"), t::act("a2")}),
              "[" + to_json_text(t::act("a1")) + "," + to_json_text(t::act("a2")) + "]");
    EXPECT_EQ(to_json_text(GlobalStats{}),
              R"({"total_words":0,"total_scenes":0,"total_projects":0,"total_codex_entries":0,"total_sessions":0,"total_minutes":0})");
    // Six different values make a swap of two totals visible, which the all-zero case before
    // cannot do. The -6 shows that minutes may be negative.
    EXPECT_EQ(to_json_text(GlobalStats{1, 2, 3, 4, 5, -6}),
              R"({"total_words":1,"total_scenes":2,"total_projects":3,"total_codex_entries":4,"total_sessions":5,"total_minutes":-6})");
}

// The export form is a JSON value, not text, and its object sorts keys by byte. An act therefore
// starts with created_at here, while to_json_text starts with id. An absent optional is still
// present as null.
TEST(RecordExport, KeysAreInByteOrder) {
    EXPECT_EQ(qs::json_text::dump(to_export_value(t::act())),
              R"({"created_at":"2024-01-01T00:00:00Z","id":"a1","label":"Act I","order":0,"project_id":"p1"})");
    Chapter chapter = t::chapter();
    chapter.word_target.reset();
    EXPECT_EQ(qs::json_text::dump(to_export_value(chapter)),
              R"({"act_id":"a1","created_at":"2024-01-01T00:00:00Z","id":"c1","notes":"notes","order":0,)"
              R"("project_id":"p1","title":"One","updated_at":"2024-01-01T00:00:00Z","word_target":null})");
    CanvasNode node = t::node();
    node.position_x = std::numeric_limits<double>::quiet_NaN();
    // The value itself is examined rather than its dump, because a NaN left in place as a number
    // would also be printed as null.
    EXPECT_TRUE(to_export_value(node)["position_x"].is_null());
    EXPECT_EQ(to_export_value(node)["position_y"], -3.0);
}

// ---- decoding ----------------------------------------------------------------

TEST(RecordDecode, TextFormReadsBackAsTheSameRecord) {
    // WritingStats is absent because it has no text form to start from. The edge gets four
    // different ids so that a mix-up of project, source and target would show.
    const std::map<std::string, std::string> written = {
        {"Project", to_json_text(t::project())},     {"Scene", to_json_text(t::scene())},
        {"CodexEntry", to_json_text(t::codex_entry())}, {"Chapter", to_json_text(t::chapter())},
        {"Act", to_json_text(t::act())},             {"CanvasNode", to_json_text(t::node())},
        {"CanvasEdge", to_json_text(t::edge("g", "p", "a", "b"))},
        {"CodexCustomType", to_json_text(t::custom_type())}, {"WritingPlan", to_json_text(t::plan())},
        {"Appointment", to_json_text(t::appointment())}, {"SceneSnapshot", to_json_text(t::snapshot())},
    };
    // Decoding and encoding again must reproduce the input byte for byte, so a field lost or
    // altered in either direction fails. The record name is printed to tell which one it was.
    for (const auto& [record, text] : written) EXPECT_EQ(decode_as(record, text), "<ok>" + text) << record;
}

// The fields are read directly, since decode_as would say no more than "<ok>" for this type. An
// empty id is accepted in the object form. In the array form the third element, "d", lands in
// session_date.
TEST(RecordDecode, WritingStatsDecodesFromObjectAndArray) {
    auto from_object = decode_record<WritingStats>(json::parse(
        R"({"id":"","project_id":"p","session_date":"2024-01-01","words_written":10,"duration_minutes":3})"));
    // This must be an ASSERT: value() below is meaningful only after a successful decode.
    ASSERT_TRUE(from_object.ok()) << from_object.error();
    EXPECT_EQ(from_object.value().words_written, 10u);
    EXPECT_EQ(from_object.value().duration_minutes, 3u);
    auto from_array = decode_record<WritingStats>(json::parse(R"(["i","p","d",1,2])"));
    ASSERT_TRUE(from_array.ok()) << from_array.error();
    EXPECT_EQ(from_array.value().session_date, "d");
}

// A missing key and an explicit null must lead to the same absent optional. Both inputs therefore
// expect one output, in which both keys are written as null.
TEST(RecordDecode, ChapterWithoutOptionalsDecodesWithBothAbsent) {
    EXPECT_EQ(decode_as("Chapter", R"({"id":"c","project_id":"p","title":"T","order":2,"notes":"",)"
                                   R"("created_at":"x","updated_at":"y"})"),
              R"(<ok>{"id":"c","project_id":"p","title":"T","order":2,"notes":"","word_target":null,)"
              R"("act_id":null,"created_at":"x","updated_at":"y"})");
    EXPECT_EQ(decode_as("Chapter", R"({"id":"c","project_id":"p","title":"T","order":2,"notes":"",)"
                                   R"("word_target":null,"act_id":null,"created_at":"x","updated_at":"y"})"),
              R"(<ok>{"id":"c","project_id":"p","title":"T","order":2,"notes":"","word_target":null,)"
              R"("act_id":null,"created_at":"x","updated_at":"y"})");
}

// Widening goes one way: the integer 5 is taken by a float field and comes back as 5.0. Integer
// fields refuse a float even when it is whole, as the 3.0 and 1e2 rows of the error table show.
TEST(RecordDecode, IntegersAreTakenByFloatFieldsAndWrittenBackAsFloats) {
    EXPECT_EQ(decode_as("CanvasNode", R"({"id":"n","project_id":"p","node_type":"idea","position_x":5,)"
                                      R"("position_y":0.5,"data_json":"{}","created_at":"c","updated_at":"u"})"),
              R"(<ok>{"id":"n","project_id":"p","node_type":"idea","position_x":5.0,"position_y":0.5,)"
              R"("data_json":"{}","created_at":"c","updated_at":"u"})");
}

TEST(RecordDecode, UnknownAndCamelCaseKeysAreSkippedWhateverTheirValue) {
    // "Order" holds a string on purpose: if keys were matched without regard to case, it would
    // clash with the integer field order and give a type error instead of being skipped.
    EXPECT_EQ(decode_as("Act", R"({"id":"a","project_id":"p","label":"L","order":1,"created_at":"c",)"
                               R"("extra":{"deep":[1,2]},"Order":"x"})"),
              R"(<ok>{"id":"a","project_id":"p","label":"L","order":1,"created_at":"c"})");
    // projectId is skipped like other unknown keys, so the real project_id counts as missing and
    // the decode fails.
    EXPECT_EQ(decode_as("Scene", R"({"id":"s","projectId":"p","title":"T","content":"","word_count":1,)"
                                 R"("created_at":"c","updated_at":"u"})"),
              "missing field `project_id`");
}

// In the array form the position alone says which field an element belongs to, so optionals cannot
// be left out. The chapter passes two nulls for word_target and act_id to keep the two dates in
// their places.
TEST(RecordDecode, ArrayFormTakesEveryFieldInDeclarationOrder) {
    EXPECT_EQ(decode_as("Scene", R"(["s","p","T","body",7,"c","u"])"),
              R"(<ok>{"id":"s","project_id":"p","title":"T","content":"body","word_count":7,"created_at":"c","updated_at":"u"})");
    EXPECT_EQ(decode_as("Chapter", R"(["c","p","T",1,"n",null,null,"x","y"])"),
              R"(<ok>{"id":"c","project_id":"p","title":"T","order":1,"notes":"n","word_target":null,)"
              R"("act_id":null,"created_at":"x","updated_at":"y"})");
}

// One row of the error table: the key in the decoder map, the JSON to parse, and the full error
// text expected.
struct DecodeError {
    const char* record;
    const char* input;
    const char* error;
};

class RecordDecodeErrors : public ::testing::TestWithParam<DecodeError> {};

// Compares the whole message, so a change to a single word, quote mark or number format fails. The
// input is printed because rows are otherwise told apart by index alone.
TEST_P(RecordDecodeErrors, AnswerTheExactWords) {
    EXPECT_EQ(decode_as(GetParam().record, GetParam().input), GetParam().error) << GetParam().input;
}

// Rows that break two rules at once fix the order of checks. In an object, present keys are
// converted in byte order before missing fields are sought, so {"updated_at":0} reports the bad
// type, not the missing id. In an array, elements are converted before the length is judged: a
// chapter given seven elements puts "x" at index 5, the word_target slot, and fails there as a
// non-integer. The input 18446744073709551616 is 2^64, one too large for 64 bits, so the parser
// yields a double and the error shows its shortest digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDecodeErrors,
    ::testing::Values(
        // neither object nor array
        DecodeError{"Scene", R"("scene")", R"(invalid type: string "scene", expected struct Scene)"},
        DecodeError{"Scene", "null", "invalid type: null, expected struct Scene"},
        DecodeError{"Chapter", "5", "invalid type: integer `5`, expected struct Chapter"},
        DecodeError{"Project", "true", "invalid type: boolean `true`, expected struct Project"},
        DecodeError{"CanvasNode", "2.5", "invalid type: floating point `2.5`, expected struct CanvasNode"},
        // missing fields: the first in declaration order
        DecodeError{"Scene", R"({"id":"s"})", "missing field `project_id`"},
        DecodeError{"Project", "{}", "missing field `id`"},
        DecodeError{"SceneSnapshot", R"({"id":"v","scene_id":"s","content":"","created_at":"c"})",
                    "missing field `word_count`"},
        DecodeError{"WritingStats", R"({"id":"i","project_id":"p","session_date":"d","words_written":1})",
                    "missing field `duration_minutes`"},
        // text fields take only strings
        DecodeError{"Scene", R"({"id":5})", "invalid type: integer `5`, expected a string"},
        DecodeError{"Act", R"({"id":null})", "invalid type: null, expected a string"},
        DecodeError{"Act", R"({"label":["x"]})", "invalid type: sequence, expected a string"},
        DecodeError{"Act", R"({"label":{"x":1}})", "invalid type: map, expected a string"},
        DecodeError{"Act", R"({"label":false})", "invalid type: boolean `false`, expected a string"},
        DecodeError{"Chapter", R"({"act_id":7})", "invalid type: integer `7`, expected a string"},
        // u64 fields
        DecodeError{"Scene", R"(["s","p","T","",3.0,"c","u"])", "invalid type: floating point `3.0`, expected usize"},
        DecodeError{"Scene", R"(["s","p","T","",-1,"c","u"])", "invalid value: integer `-1`, expected usize"},
        DecodeError{"Scene", R"(["s","p","T","","7","c","u"])", R"(invalid type: string "7", expected usize)"},
        DecodeError{"Scene", R"(["s","p","T","",18446744073709551616,"c","u"])",
                    "invalid type: floating point `18446744073709552000.0`, expected usize"},
        DecodeError{"WritingStats", R"({"words_written":null})", "invalid type: null, expected usize"},
        // i64 fields
        DecodeError{"Act", R"({"order":9223372036854775808})",
                    "invalid value: integer `9223372036854775808`, expected i64"},
        DecodeError{"Act", R"({"order":1.5})", "invalid type: floating point `1.5`, expected i64"},
        DecodeError{"Act", R"({"order":1e2})", "invalid type: floating point `100.0`, expected i64"},
        DecodeError{"Chapter", R"({"word_target":"10"})", R"(invalid type: string "10", expected i64)"},
        DecodeError{"SceneSnapshot", R"({"word_count":true})", "invalid type: boolean `true`, expected i64"},
        // f64 fields
        DecodeError{"CanvasNode", R"({"position_x":"5"})", R"(invalid type: string "5", expected f64)"},
        DecodeError{"CanvasNode", R"({"position_y":null})", "invalid type: null, expected f64"},
        // keys are visited in byte order: "content" before "id", "title" before "word_count"
        DecodeError{"Scene", R"({"id":1,"content":2})", "invalid type: integer `2`, expected a string"},
        DecodeError{"Scene", R"({"word_count":"x","title":5})", "invalid type: integer `5`, expected a string"},
        // a conversion error comes before any missing field
        DecodeError{"Scene", R"({"updated_at":0})", "invalid type: integer `0`, expected a string"},
        // array lengths
        DecodeError{"Scene", R"(["s","p","T","",1,"c"])", "invalid length 6, expected struct Scene with 7 elements"},
        DecodeError{"Scene", R"(["s","p","T","",1,"c","u","extra"])",
                    "invalid length 8, expected fewer elements in array"},
        DecodeError{"Scene", "[]", "invalid length 0, expected struct Scene with 7 elements"},
        DecodeError{"Chapter", R"(["c","p","T",1,"n","x","y"])",
                    R"(invalid type: string "x", expected i64)"},
        DecodeError{"Chapter", R"(["c","p","T",1,"n",null,null,"x"])",
                    "invalid length 8, expected struct Chapter with 9 elements"},
        DecodeError{"Project", R"(["p"])", "invalid length 1, expected struct Project with 6 elements"},
        DecodeError{"CodexEntry", R"([])", "invalid length 0, expected struct CodexEntry with 8 elements"},
        DecodeError{"WritingStats", R"([])", "invalid length 0, expected struct WritingStats with 5 elements"},
        DecodeError{"Act", R"([])", "invalid length 0, expected struct Act with 5 elements"},
        DecodeError{"CanvasNode", R"([])", "invalid length 0, expected struct CanvasNode with 8 elements"},
        DecodeError{"CanvasEdge", R"([])", "invalid length 0, expected struct CanvasEdge with 7 elements"},
        DecodeError{"CodexCustomType", R"([])", "invalid length 0, expected struct CodexCustomType with 4 elements"},
        DecodeError{"WritingPlan", R"([])", "invalid length 0, expected struct WritingPlan with 7 elements"},
        DecodeError{"Appointment", R"([])", "invalid length 0, expected struct Appointment with 6 elements"},
        DecodeError{"SceneSnapshot", R"([])", "invalid length 0, expected struct SceneSnapshot with 5 elements"},
        // an element error comes before the length is judged
        DecodeError{"Scene", R"(["s",1])", "invalid type: integer `1`, expected a string"},
        // text in error words is escaped as a debug print
        DecodeError{"Act", R"("a\"b\\c\nd")", R"(invalid type: string "a\"b\\c\nd", expected struct Act)"},
        DecodeError{"Act", R"("\u0000\u0001")", R"(invalid type: string "\0\u{1}", expected struct Act)"}));

// The accepted side of the limits: one more than this word count appears in the error table as a
// refused float.
TEST(RecordDecode, LargestAndSmallestIntegersFit) {
    // Only the first four characters, "<ok>", are compared, as the digits are pinned by the
    // writing tests. The act below is compared whole, showing that -2^63 survives both directions.
    EXPECT_EQ(decode_as("Scene", R"(["s","p","T","",18446744073709551615,"c","u"])").substr(0, 4), "<ok>");
    EXPECT_EQ(decode_as("Act", R"(["a","p","L",-9223372036854775808,"c"])"),
              R"(<ok>{"id":"a","project_id":"p","label":"L","order":-9223372036854775808,"created_at":"c"})");
}

}  // namespace
