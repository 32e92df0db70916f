/*
 * Tests the command bodies against real database files, comparing each answer as one string. A
 * table gives each listed command a valid call, a blank-identifier call where one is checked, and
 * the expected texts; the Bodies fixture runs the rows through four situations: seeded, blank,
 * unopened and with a table dropped. Smaller tests cover what the table cannot show: which
 * characters count as blank, the order of checks, what is stored, the export's text and how
 * init_db succeeds and fails. An unopened database serves as a probe: its error proves that a call
 * got past the checks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "commands/bodies.h"
#include "store/json_text.h"
#include "store_test_support.h"

namespace {

using namespace qs::commands;
using qs::store::DatabaseManager;
namespace store = qs::store;
namespace t = qs::testing;

// Puts value and error into one string so a single comparison covers both outcomes. The "error: "
// prefix keeps the two apart, since an answer that succeeds is JSON text and cannot begin that
// way.
std::string shown(const Answer& answer) { return answer.ok() ? answer.value() : "error: " + answer.error(); }

// ---- one table: every command x (success, blank id, before init_db, database error)

struct BodyCase {
    // Also the test's name suffix, so it must be unique in the table and hold only letters, digits
    // and underscores.
    std::string name;
    std::function<Answer(DatabaseManager&)> call;        // valid arguments, seeded database
    std::function<Answer(DatabaseManager&)> blank_call;  // first checked identifier blank (empty: no check)
    std::string success;                                 // answer on the seeded database
    std::string blank_error;
    std::string prefix;        // put before the database layer's message
    // Not always the table a command's name suggests: delete_canvas_node is broken through
    // canvas_edges, get_global_stats through scenes and export_project_json through chapters. The
    // error has to name this very table.
    std::string broken_table;  // dropped to make the database fail
};

void PrintTo(const BodyCase& body, std::ostream* out) { *out << body.name; }

// The expected lists are written by the store's own serializer, so the table checks which records
// come back and not how their JSON is spelled; ExportIsAnsweredAsAStringHoldingTheJsonText has
// text written by hand.
template <class R>
std::string listed(std::vector<R> records) {
    return store::to_json_array(records);
}

// Rows follow the field order of BodyCase. A command with no identifier check has {} as blank_call
// and an empty blank_error, and is skipped in that test. Save rows mostly use a new id such as c2,
// while save_project uses p1, the id the load rows ask for. Export asks for an unknown project and
// expects empty lists, and its prefix is empty because the database's message is passed on bare.
std::vector<BodyCase> body_cases() {
    const std::string null = "null";
    return {
        {"load_projects", [](auto& db) { return load_projects(db); }, {}, listed(std::vector{t::project()}), "",
         "Failed to load projects: ", "projects"},
        {"save_project", [](auto& db) { return save_project(t::project("p1", "New"), db); },
         [](auto& db) { return save_project(t::project(" "), db); }, null, "project.id cannot be empty",
         "Failed to save project: ", "projects"},
        {"delete_project", [](auto& db) { return delete_project("p1", db); },
         [](auto& db) { return delete_project("", db); }, null, "project_id cannot be empty",
         "Failed to delete project: ", "projects"},
        {"load_chapters", [](auto& db) { return load_chapters("p1", db); },
         [](auto& db) { return load_chapters("\t", db); }, listed(std::vector{t::chapter()}),
         "project_id cannot be empty", "Failed to load chapters: ", "chapters"},
        {"save_chapter", [](auto& db) { return save_chapter(t::chapter("c2"), db); },
         [](auto& db) { return save_chapter(t::chapter("  "), db); }, null, "chapter.id cannot be empty",
         "Failed to save chapter: ", "chapters"},
        {"delete_chapter", [](auto& db) { return delete_chapter("c1", db); },
         [](auto& db) { return delete_chapter(" ", db); }, null, "chapter_id cannot be empty",
         "Failed to delete chapter: ", "chapters"},
        {"load_acts", [](auto& db) { return load_acts("p1", db); }, [](auto& db) { return load_acts("", db); },
         listed(std::vector{t::act()}), "project_id cannot be empty", "Failed to load acts: ", "acts"},
        {"save_act", [](auto& db) { return save_act(t::act("a2"), db); },
         [](auto& db) { return save_act(t::act(""), db); }, null, "act.id cannot be empty", "Failed to save act: ",
         "acts"},
        {"delete_act", [](auto& db) { return delete_act("a1", db); }, [](auto& db) { return delete_act("", db); },
         null, "act_id cannot be empty", "Failed to delete act: ", "acts"},
        {"load_scenes", [](auto& db) { return load_scenes("p1", db); },
         [](auto& db) { return load_scenes("", db); }, listed(std::vector{t::scene()}), "project_id cannot be empty",
         "Failed to load scenes: ", "scenes"},
        {"save_scene", [](auto& db) { return save_scene(t::scene("s2"), db); },
         [](auto& db) { return save_scene(t::scene("   "), db); }, null, "scene.id cannot be empty",
         "Failed to save scene: ", "scenes"},
        {"delete_scene", [](auto& db) { return delete_scene("s1", db); },
         [](auto& db) { return delete_scene("", db); }, null, "scene_id cannot be empty", "Failed to delete scene: ",
         "scenes"},
        {"load_scene_snapshots", [](auto& db) { return load_scene_snapshots("s1", db); },
         [](auto& db) { return load_scene_snapshots("", db); }, listed(std::vector{t::snapshot()}),
         "scene_id cannot be empty", "Failed to load scene snapshots: ", "scene_snapshots"},
        {"save_scene_snapshot", [](auto& db) { return save_scene_snapshot(t::snapshot("v2"), db); },
         [](auto& db) { return save_scene_snapshot(t::snapshot(""), db); }, null, "snap.id cannot be empty",
         "Failed to save scene snapshot: ", "scene_snapshots"},
        {"delete_scene_snapshot", [](auto& db) { return delete_scene_snapshot("v1", db); },
         [](auto& db) { return delete_scene_snapshot("", db); }, null, "id cannot be empty",
         "Failed to delete scene snapshot: ", "scene_snapshots"},
        {"load_codex_entries", [](auto& db) { return load_codex_entries("p1", db); },
         [](auto& db) { return load_codex_entries("", db); }, listed(std::vector{t::codex_entry()}),
         "project_id cannot be empty", "Failed to load codex entries: ", "codex_entries"},
        {"save_codex_entry", [](auto& db) { return save_codex_entry(t::codex_entry("e2"), db); },
         [](auto& db) { return save_codex_entry(t::codex_entry(""), db); }, null, "entry.id cannot be empty",
         "Failed to save codex entry: ", "codex_entries"},
        {"load_codex_custom_types", [](auto& db) { return load_codex_custom_types("p1", db); },
         [](auto& db) { return load_codex_custom_types("", db); }, listed(std::vector{t::custom_type()}),
         "project_id cannot be empty", "Failed to load codex custom types: ", "codex_custom_types"},
        {"save_codex_custom_type", [](auto& db) { return save_codex_custom_type(t::custom_type("t2"), db); },
         [](auto& db) { return save_codex_custom_type(t::custom_type(""), db); }, null, "cct.id cannot be empty",
         "Failed to save codex custom type: ", "codex_custom_types"},
        {"delete_codex_custom_type", [](auto& db) { return delete_codex_custom_type("t1", db); },
         [](auto& db) { return delete_codex_custom_type("", db); }, null, "id cannot be empty",
         "Failed to delete codex custom type: ", "codex_custom_types"},
        {"load_canvas_nodes", [](auto& db) { return load_canvas_nodes("p1", db); },
         [](auto& db) { return load_canvas_nodes("", db); }, listed(std::vector{t::node()}),
         "project_id cannot be empty", "Failed to load canvas nodes: ", "canvas_nodes"},
        {"upsert_canvas_node", [](auto& db) { return upsert_canvas_node(t::node("n2"), db); },
         [](auto& db) { return upsert_canvas_node(t::node(""), db); }, null, "node.id cannot be empty",
         "Failed to upsert canvas node: ", "canvas_nodes"},
        {"update_canvas_node_position", [](auto& db) { return update_canvas_node_position("n1", 1, 2, "u", db); },
         [](auto& db) { return update_canvas_node_position("", 1, 2, "u", db); }, null, "node_id cannot be empty",
         "Failed to update canvas node position: ", "canvas_nodes"},
        {"delete_canvas_node", [](auto& db) { return delete_canvas_node("n1", db); },
         [](auto& db) { return delete_canvas_node("", db); }, null, "node_id cannot be empty",
         "Failed to delete canvas node: ", "canvas_edges"},
        {"load_canvas_edges", [](auto& db) { return load_canvas_edges("p1", db); },
         [](auto& db) { return load_canvas_edges("", db); }, listed(std::vector{t::edge("g1", "p1", "n1", "n2")}),
         "project_id cannot be empty", "Failed to load canvas edges: ", "canvas_edges"},
        {"upsert_canvas_edge", [](auto& db) { return upsert_canvas_edge(t::edge("g2", "p1", "n1", "n1"), db); },
         [](auto& db) { return upsert_canvas_edge(t::edge("", "p1", "n1", "n1"), db); }, null,
         "edge.id cannot be empty", "Failed to upsert canvas edge: ", "canvas_edges"},
        {"delete_canvas_edge", [](auto& db) { return delete_canvas_edge("g1", db); },
         [](auto& db) { return delete_canvas_edge("", db); }, null, "edge_id cannot be empty",
         "Failed to delete canvas edge: ", "canvas_edges"},
        {"load_writing_plans", [](auto& db) { return load_writing_plans("p1", db); },
         [](auto& db) { return load_writing_plans("", db); }, listed(std::vector{t::plan()}),
         "project_id cannot be empty", "Failed to load writing plans: ", "writing_plans"},
        {"save_writing_plan", [](auto& db) { return save_writing_plan(t::plan("w2"), db); },
         [](auto& db) { return save_writing_plan(t::plan(""), db); }, null, "plan.id cannot be empty",
         "Failed to save writing plan: ", "writing_plans"},
        {"delete_writing_plan", [](auto& db) { return delete_writing_plan("w1", db); },
         [](auto& db) { return delete_writing_plan("", db); }, null, "id cannot be empty",
         "Failed to delete writing plan: ", "writing_plans"},
        {"load_appointments", [](auto& db) { return load_appointments("p1", db); },
         [](auto& db) { return load_appointments("", db); }, listed(std::vector{t::appointment()}),
         "project_id cannot be empty", "Failed to load appointments: ", "appointments"},
        {"save_appointment", [](auto& db) { return save_appointment(t::appointment("m2"), db); },
         [](auto& db) { return save_appointment(t::appointment(""), db); }, null, "appt.id cannot be empty",
         "Failed to save appointment: ", "appointments"},
        {"delete_appointment", [](auto& db) { return delete_appointment("m1", db); },
         [](auto& db) { return delete_appointment("", db); }, null, "id cannot be empty",
         "Failed to delete appointment: ", "appointments"},
        {"save_writing_stats", [](auto& db) { return save_writing_stats(t::stats("st2"), db); }, {}, null, "",
         "Failed to save writing stats: ", "writing_stats"},
        {"get_global_stats", [](auto& db) { return get_global_stats(db); }, {},
         R"({"total_words":5,"total_scenes":1,"total_projects":1,"total_codex_entries":1,"total_sessions":1,"total_minutes":30})",
         "", "Failed to get global stats: ", "scenes"},
        {"get_schema_version", [](auto& db) { return get_schema_version(db); }, {}, "1", "",
         "Failed to get schema version: ", "_schema_version"},
        {"export_project_json", [](auto& db) { return export_project_json("nobody", db); },
         [](auto& db) { return export_project_json(" ", db); },
         R"("{\"acts\":[],\"appointments\":[],\"canvas_edges\":[],\"canvas_nodes\":[],\"chapters\":[],)"
         R"(\"codex_custom_types\":[],\"writing_plans\":[]}")",
         "project_id cannot be empty", "", "chapters"},
    };
}

class Bodies : public ::testing::TestWithParam<BodyCase> {
protected:
    // ASSERT in a helper leaves only the helper, not the test that called it, so after a failed
    // open the test still runs on and may report further failures.
    void open() { ASSERT_EQ(shown(init_db(data_dir(), db)), "null"); }
    void seed() {
        // The braces run all the saves from left to right before the loop looks at the first
        // answer. The project goes first, because records refer to it: writing_stats, for one, has
        // a foreign key that refuses an unknown project.
        for (const auto& saved :
             {save_project(t::project(), db), save_scene(t::scene(), db), save_scene_snapshot(t::snapshot(), db),
              save_chapter(t::chapter(), db), save_act(t::act(), db), save_codex_entry(t::codex_entry(), db),
              save_codex_custom_type(t::custom_type(), db), upsert_canvas_node(t::node(), db),
              upsert_canvas_edge(t::edge("g1", "p1", "n1", "n2"), db), save_writing_plan(t::plan(), db),
              save_appointment(t::appointment(), db), save_writing_stats(t::stats(), db)})
            ASSERT_EQ(shown(saved), "null");
    }
    void TearDown() override {
        if (std::filesystem::exists(file())) t::expect_database_sound(file());
    }
    std::filesystem::path data_dir() const { return dir.path() / "com.quillstead.app"; }
    std::filesystem::path file() const { return data_dir() / "quillstead.db"; }

    t::TempDir dir;
    // Declared after dir and so destroyed before it: the manager goes while its folder still
    // exists.
    DatabaseManager db;
};

TEST_P(Bodies, AnswerTheirValueOnSuccess) {
    open();
    seed();
    EXPECT_EQ(shown(GetParam().call(db)), GetParam().success);
}

TEST_P(Bodies, RefuseABlankIdentifierWithoutTouchingTheDatabase) {
    if (!GetParam().blank_call) GTEST_SKIP() << "no identifier is checked";
    // Not opened: a body that reached the database would answer the not-open text.
    EXPECT_EQ(shown(GetParam().blank_call(db)), "error: " + GetParam().blank_error);
}

TEST_P(Bodies, BeforeInitDbAnswerTheirPrefixAndTheNotOpenText) {
    // The arguments are valid, so the identifier check passes and the error comes from the
    // database layer, which has this text for a missing connection. For load_projects the whole
    // answer is "error: Failed to load projects: Query is not read-only".
    EXPECT_EQ(shown(GetParam().call(db)), "error: " + GetParam().prefix + "Query is not read-only");
}

TEST_P(Bodies, PutTheirPrefixBeforeTheDatabaseMessage) {
    open();
    // Dropped through a second connection while db stays open, so the manager meets the loss only
    // when the call runs. No rows are seeded, as a missing table is an error with or without them.
    t::RawDb(file()).exec("DROP TABLE " + GetParam().broken_table);
    EXPECT_EQ(shown(GetParam().call(db)),
              "error: " + GetParam().prefix + "no such table: " + GetParam().broken_table);
    open();  // recreates the dropped table
}

INSTANTIATE_TEST_SUITE_P(Commands, Bodies, ::testing::ValuesIn(body_cases()),
                         [](const auto& info) { return info.param.name; });

// ---- blank checks -------------------------------------------------------------------------

struct BlankCase {
    const char* label;
    std::string value;
    bool blank;
};

class BlankCheck : public ::testing::TestWithParam<BlankCase> {};

// Not opened, so a value that passes the check reaches the not-open error.
TEST_P(BlankCheck, TrimsExactlyTheUnicodeWhiteSpaceSet) {
    DatabaseManager db;
    EXPECT_EQ(shown(delete_scene(GetParam().value, db)),
              GetParam().blank ? "error: scene_id cannot be empty" : "error: Failed to delete scene: Query is not read-only");
}

// U+200B and U+FEFF look empty but lack Unicode's White_Space property, so they count as content.
// The lone byte A0 is the number of the no-break space but not its UTF-8 form, which is C2 A0, so
// it is not trimmed either. en_quad_to_hair tries just the two ends of the range U+2000 to U+200A.
INSTANTIATE_TEST_SUITE_P(
    Values, BlankCheck,
    ::testing::Values(BlankCase{"empty", "", true}, BlankCase{"three_spaces", "   ", true},
                      BlankCase{"line_break", "\n", true}, BlankCase{"tab_vt_ff_cr", "\t\v\f\r", true},
                      BlankCase{"next_line", "\u0085", true}, BlankCase{"no_break_space", "\u00A0", true},
                      BlankCase{"ogham_space", "\u1680", true}, BlankCase{"en_quad_to_hair", "\u2000\u200A", true},
                      BlankCase{"line_and_paragraph_separator", "\u2028\u2029", true},
                      BlankCase{"narrow_and_math_space", "\u202F\u205F", true},
                      BlankCase{"ideographic_space", "\u3000", true}, BlankCase{"zero_width_space", "\u200B", false},
                      BlankCase{"byte_order_mark", "\uFEFF", false}, BlankCase{"letter", " x ", false},
                      BlankCase{"not_utf8", "\xA0", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BodyChecks, RunInOrderAndStopAtTheFirstBlank) {
    DatabaseManager db;
    // Both fields are blank here and only the id is named, so the id is checked first. With a good
    // id the next line gets to project_id, and its ideographic space shows that the same Unicode
    // trimming applies there.
    EXPECT_EQ(shown(save_scene(t::scene(" ", " "), db)), "error: scene.id cannot be empty");
    EXPECT_EQ(shown(save_scene(t::scene("s", "\u3000"), db)), "error: scene.project_id cannot be empty");
    EXPECT_EQ(shown(save_chapter(t::chapter("c", ""), db)), "error: chapter.project_id cannot be empty");
    EXPECT_EQ(shown(save_codex_entry(t::codex_entry("e", ""), db)), "error: entry.project_id cannot be empty");
    // Only those three records have their project_id checked.
    EXPECT_EQ(shown(save_act(t::act("a", ""), db)), "error: Failed to save act: Query is not read-only");
    EXPECT_EQ(shown(save_scene_snapshot(t::snapshot("v", ""), db)),
              "error: Failed to save scene snapshot: Query is not read-only");
}

class OpenedBodies : public ::testing::Test {
protected:
    // Opened straight in the temporary folder, without the subfolder that Bodies uses. A failed
    // assertion here makes GoogleTest skip the test body, so the tests below may rely on an open
    // database.
    void SetUp() override { ASSERT_EQ(shown(init_db(dir.path(), db)), "null"); }
    void TearDown() override { t::expect_database_sound(dir.path() / "quillstead.db"); }
    t::TempDir dir;
    DatabaseManager db;
};

TEST_F(OpenedBodies, IdentifiersAreStoredAsGivenNotTrimmed) {
    ASSERT_EQ(shown(save_project(t::project(), db)), "null");
    ASSERT_EQ(shown(save_act(t::act(" a "), db)), "null");
    // The brackets make the spaces visible, and a separate connection reads the row, so the result
    // is what the file holds and not what the manager says.
    EXPECT_EQ(t::RawDb(dir.path() / "quillstead.db").scalar("SELECT '[' || id || ']' FROM acts"), "[ a ]");
    EXPECT_EQ(shown(save_scene(t::scene("s\u200B"), db)), "null");
}

TEST_F(OpenedBodies, StatisticsAndPositionsAreNotChecked) {
    ASSERT_EQ(shown(save_project(t::project(), db)), "null");
    // A blank id is taken here, unlike in the other save commands of the table.
    EXPECT_EQ(shown(save_writing_stats(t::stats(""), db)), "null");
    ASSERT_EQ(shown(upsert_canvas_node(t::node(), db)), "null");
    EXPECT_EQ(shown(update_canvas_node_position("n1", 3, 4, "", db)), "null");
    // An unknown project passes the command body, and SQLite's foreign key refuses it; the command
    // only puts its prefix before that message.
    EXPECT_EQ(shown(save_writing_stats(t::stats("x", "no-project"), db)),
              "error: Failed to save writing stats: FOREIGN KEY constraint failed");
}

TEST_F(OpenedBodies, ExportIsAnsweredAsAStringHoldingTheJsonText) {
    ASSERT_EQ(shown(save_project(t::project(), db)), "null");
    // The one saved act shows how a filled list looks among empty ones. The answer is JSON inside
    // a JSON string, so each inner quote has a backslash, kept as it stands by the raw literals.
    // The saved project has no key of its own in the text.
    ASSERT_EQ(shown(save_act(t::act(), db)), "null");
    // Written out by hand: a JSON string whose text is the export, keys in byte order.
    EXPECT_EQ(shown(export_project_json("p1", db)),
              R"("{\"acts\":[{\"created_at\":\"2024-01-01T00:00:00Z\",\"id\":\"a1\",\"label\":\"Act I\",)"
              R"(\"order\":0,\"project_id\":\"p1\"}],\"appointments\":[],\"canvas_edges\":[],\"canvas_nodes\":[],)"
              R"(\"chapters\":[],\"codex_custom_types\":[],\"writing_plans\":[]}")");
}

// ---- init_db ---------------------------------------------------------------------------------

TEST(InitDb, CreatesTheDirectoryAndItsParents) {
    t::TempDir dir;
    DatabaseManager db;
    // Neither share nor the folder in it exists yet, so creating only the last one would fail.
    const auto data_dir = dir.path() / "share" / "com.quillstead.app";
    EXPECT_EQ(shown(init_db(data_dir, db)), "null");
    EXPECT_TRUE(std::filesystem::exists(data_dir / "quillstead.db"));
    EXPECT_EQ(shown(get_schema_version(db)), "1");
    t::expect_database_sound(data_dir / "quillstead.db");
}

TEST(InitDb, CalledTwiceAnswersNullBothTimesAndKeepsTheSecondConnection) {
    t::TempDir first, second;
    DatabaseManager db;
    EXPECT_EQ(shown(init_db(first.path(), db)), "null");
    EXPECT_EQ(shown(init_db(second.path(), db)), "null");
    // Saved after the second init_db, so the row must be in the second file; the 0 in the first
    // shows that the old connection is out of use, not written along with the new.
    ASSERT_EQ(shown(save_project(t::project(), db)), "null");
    EXPECT_EQ(t::RawDb(second.path() / "quillstead.db").scalar("SELECT COUNT(*) FROM projects"), "1");
    EXPECT_EQ(t::RawDb(first.path() / "quillstead.db").scalar("SELECT COUNT(*) FROM projects"), "0");
}

TEST(InitDb, ADirectoryThatCannotBeMadeIsReported) {
    t::TempDir dir;
    DatabaseManager db;
    // A plain file stands where a folder is needed, so the path below it cannot be made. The
    // braces on the next line close the stream, so the file is complete before init_db runs.
    const auto blocker = dir.path() / "plain-file";
    { std::ofstream(blocker) << "x"; }
    const auto answer = shown(init_db(blocker / "com.quillstead.app", db));
    // rfind(text, 0) can match only at position 0, so this asks whether the answer begins with the
    // text; what follows the prefix is left open.
    EXPECT_EQ(answer.rfind("error: Failed to create app data dir: ", 0), 0u) << answer;
    // An empty path has a message of its own: there is no folder to try.
    EXPECT_EQ(shown(init_db({}, db)).rfind("error: Failed to resolve app data dir: ", 0), 0u);
}

TEST(InitDb, APathThatIsNotUnicodeIsRefused) {
    t::TempDir dir;
    DatabaseManager db;
    // The byte FF occurs in no UTF-8 text, though Linux allows it in a file name, so the path is
    // valid for the system and still has to be refused.
    EXPECT_EQ(shown(init_db(dir.path() / "bad\xff" "name", db)), "error: Invalid DB path");
    EXPECT_EQ(shown(load_projects(db)), "error: Failed to load projects: Query is not read-only");
}

TEST(InitDb, AFailedOpenKeepsTheEarlierConnection) {
    t::TempDir good, bad;
    DatabaseManager db;
    ASSERT_EQ(shown(init_db(good.path(), db)), "null");
    // SQLite cannot open a folder as a database, so the open fails although the parent exists.
    std::filesystem::create_directory(bad.path() / "quillstead.db");  // a folder where the file should be
    const auto answer = shown(init_db(bad.path(), db));
    EXPECT_EQ(answer.rfind("error: Failed to initialize database: ", 0), 0u) << answer;
    // An empty list is the earlier database answering. Had the failed open closed it, the not-open
    // error would come back instead.
    EXPECT_EQ(shown(load_projects(db)), "[]");
}

}  // namespace
