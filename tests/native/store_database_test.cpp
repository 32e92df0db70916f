/*
 * Drives a DatabaseManager against a real SQLite file and checks each result twice over where it
 * matters: through the manager's own loads, and through RawDb, which opens the same file by path
 * and sees just what was written there. OpenDatabase supplies the open manager `db` and its
 * `file()`; SeededDatabase builds on it with one row per table, and CanvasDatabase with two
 * projects and a small graph. Because foreign keys are enforced, fixtures and tests save a project
 * before the rows that name it, and a scene before its snapshots. Error texts, JSON and SQL are
 * compared in full, so a changed wording or column order fails here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "store/database_manager.h"
#include "store/json_text.h"
#include "store/record_statements.h"
#include "store_test_support.h"

namespace {

using namespace qs::store;
namespace t = qs::testing;
using t::OpenDatabase;
using t::RawDb;

// Ids of a loaded list, in load order. (The list is held here: a range-for
// over `load().value()` would outlive the temporary result.)
template <class R>
std::vector<std::string> ids_of(const qs::Result<std::vector<R>>& loaded) {
    std::vector<std::string> ids;
    // A failed load becomes a one-element list holding the error text, so a comparison with the
    // expected ids fails and prints the reason instead of reading a value that is not there.
    if (!loaded.ok()) return {"error: " + loaded.error()};
    for (const auto& record : loaded.value()) ids.push_back(record.id);
    return ids;
}

// Turns a result into text that can be compared with an expected message. An unexpected success
// gives "<ok>", which matches none of the expected messages, so the test fails readably. It does
// not touch value(), so it also works for results that carry nothing.
template <class T>
std::string error_of(const qs::Result<T>& result) {
    return result.ok() ? "<ok>" : result.error();
}

// ---- opening and schema ---------------------------------------------------------

TEST_F(OpenDatabase, CreatesEveryTableIndexAndOneVersionRow) {
    // Both lists are compared whole, so a new table or index has to be added here too.
    // `_schema_version` comes first because the underscore sorts before lowercase letters in
    // SQLite's default byte order. The idx_ filter keeps out the indexes SQLite creates itself for
    // keys, whose names start with sqlite_autoindex_.
    RawDb raw(file());
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"_schema_version", "acts", "appointments", "canvas_edges", "canvas_nodes",
                                        "chapters", "codex_custom_types", "codex_entries", "projects",
                                        "scene_snapshots", "scenes", "writing_plans", "writing_stats"}));
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name"),
              (std::vector<std::string>{"idx_acts_project", "idx_appointments_project", "idx_canvas_edges_project",
                                        "idx_canvas_nodes_project", "idx_cct_project", "idx_chapters_project",
                                        "idx_codex_project", "idx_plans_project", "idx_scenes_project",
                                        "idx_snapshots_scene", "idx_stats_project"}));
    // The highest cid is the last column of the table, so this pins aliases to the end.
    EXPECT_EQ(raw.scalar("SELECT name FROM pragma_table_info('codex_entries') ORDER BY cid DESC LIMIT 1"), "aliases");
    // SQLite reports a default as the SQL text of its expression, which is why the quotes are part
    // of the expected value.
    EXPECT_EQ(raw.scalar("SELECT dflt_value FROM pragma_table_info('codex_entries') WHERE name = 'aliases'"), "'[]'");
    EXPECT_EQ(raw.rows("SELECT version FROM _schema_version"), std::vector<std::string>{"1"});
    // WAL mode is stored in the database file, so a separate connection sees the mode that the
    // manager set.
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

// The file is opened again in both possible ways: by the manager that already has it open, and by
// a second manager beside it. Neither may add a second version row or another column; the count of
// 8 is id, project_id, entry_type, title, description, created_at, updated_at and aliases.
TEST_F(OpenDatabase, OpeningAgainAddsNothing) {
    ASSERT_TRUE(db.open_database(file().string()).ok());
    DatabaseManager other;
    ASSERT_TRUE(other.open_database(file().string()).ok());
    RawDb raw(file());
    EXPECT_EQ(raw.rows("SELECT version FROM _schema_version"), std::vector<std::string>{"1"});
    EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM pragma_table_info('codex_entries')"), "8");
    EXPECT_EQ(db.db_get_schema_version().value(), 1);
}

TEST_F(OpenDatabase, ForeignKeysAreEnforced) {
    // No project exists yet, so these saves must fail. SQLite normally leaves foreign keys off on
    // a new connection, so enforcement depends on each open switching them on; without that, both
    // saves would leave orphan rows.
    EXPECT_EQ(error_of(db.db_save_chapter(t::chapter())), "FOREIGN KEY constraint failed");
    EXPECT_EQ(error_of(db.db_save_writing_stats(t::stats())), "FOREIGN KEY constraint failed");
    ASSERT_TRUE(db.db_save_project(t::project()).ok());
    EXPECT_TRUE(db.db_save_chapter(t::chapter()).ok());
    // A snapshot hangs on its scene and not directly on a project, so the existing project does
    // not help it.
    EXPECT_EQ(error_of(db.db_save_scene_snapshot(t::snapshot("v1", "no-such-scene"))),
              "FOREIGN KEY constraint failed");
}

TEST(DatabaseOpening, ASecondOpenReplacesTheConnectionAndAFailedOneKeepsIt) {
    // The directories are declared before the manager, so they are destroyed after it and still
    // exist while its connection closes.
    t::TempDir first_dir, second_dir;
    DatabaseManager db;
    ASSERT_TRUE(db.open_database((first_dir.path() / "quillstead.db").string()).ok());
    ASSERT_TRUE(db.open_database((second_dir.path() / "quillstead.db").string()).ok());
    ASSERT_TRUE(db.db_save_project(t::project()).ok());
    EXPECT_EQ(RawDb(first_dir.path() / "quillstead.db").scalar("SELECT COUNT(*) FROM projects"), "0");
    EXPECT_EQ(RawDb(second_dir.path() / "quillstead.db").scalar("SELECT COUNT(*) FROM projects"), "1");

    // SQLite creates a missing file but not a missing directory, so this open fails. The load that
    // follows must still find the project saved in the second file, which means the old connection
    // may be given up only after the new one has opened.
    EXPECT_EQ(error_of(db.open_database((second_dir.path() / "missing" / "quillstead.db").string())),
              "unable to open database file");
    EXPECT_EQ(db.db_load_projects().value().size(), 1u) << "the earlier connection stays";
    t::expect_database_sound(second_dir.path() / "quillstead.db");
}

// Every method, run on a manager that has no connection.
TEST(DatabaseNotOpen, EveryMethodAnswersTheNotOpenText) {
    DatabaseManager db;
    // Each call is wrapped into a function returning text, since the results carry different types
    // and could not share one list otherwise. The arguments would be valid on an open database, so
    // the missing connection is the only reason to fail. A new manager method needs its own row
    // here.
    const std::vector<std::pair<const char*, std::function<std::string()>>> methods = {
        {"db_save_project", [&] { return error_of(db.db_save_project(t::project())); }},
        {"db_load_projects", [&] { return error_of(db.db_load_projects()); }},
        {"db_delete_project", [&] { return error_of(db.db_delete_project("p1")); }},
        {"db_save_scene", [&] { return error_of(db.db_save_scene(t::scene())); }},
        {"db_load_scenes", [&] { return error_of(db.db_load_scenes("p1")); }},
        {"db_delete_scene", [&] { return error_of(db.db_delete_scene("s1")); }},
        {"db_save_chapter", [&] { return error_of(db.db_save_chapter(t::chapter())); }},
        {"db_load_chapters", [&] { return error_of(db.db_load_chapters("p1")); }},
        {"db_delete_chapter", [&] { return error_of(db.db_delete_chapter("c1")); }},
        {"db_save_act", [&] { return error_of(db.db_save_act(t::act())); }},
        {"db_load_acts", [&] { return error_of(db.db_load_acts("p1")); }},
        {"db_delete_act", [&] { return error_of(db.db_delete_act("a1")); }},
        {"db_save_codex_entry", [&] { return error_of(db.db_save_codex_entry(t::codex_entry())); }},
        {"db_load_codex_entries", [&] { return error_of(db.db_load_codex_entries("p1")); }},
        {"db_save_codex_custom_type", [&] { return error_of(db.db_save_codex_custom_type(t::custom_type())); }},
        {"db_load_codex_custom_types", [&] { return error_of(db.db_load_codex_custom_types("p1")); }},
        {"db_delete_codex_custom_type", [&] { return error_of(db.db_delete_codex_custom_type("t1")); }},
        {"db_upsert_canvas_node", [&] { return error_of(db.db_upsert_canvas_node(t::node())); }},
        {"db_load_canvas_nodes", [&] { return error_of(db.db_load_canvas_nodes("p1")); }},
        {"db_update_canvas_node_position", [&] { return error_of(db.db_update_canvas_node_position("n1", 1, 2, "u")); }},
        {"db_delete_canvas_node", [&] { return error_of(db.db_delete_canvas_node("n1")); }},
        {"db_upsert_canvas_edge", [&] { return error_of(db.db_upsert_canvas_edge(t::edge("g", "p1", "a", "b"))); }},
        {"db_load_canvas_edges", [&] { return error_of(db.db_load_canvas_edges("p1")); }},
        {"db_delete_canvas_edge", [&] { return error_of(db.db_delete_canvas_edge("g")); }},
        {"db_save_writing_plan", [&] { return error_of(db.db_save_writing_plan(t::plan())); }},
        {"db_load_writing_plans", [&] { return error_of(db.db_load_writing_plans("p1")); }},
        {"db_delete_writing_plan", [&] { return error_of(db.db_delete_writing_plan("w1")); }},
        {"db_save_appointment", [&] { return error_of(db.db_save_appointment(t::appointment())); }},
        {"db_load_appointments", [&] { return error_of(db.db_load_appointments("p1")); }},
        {"db_delete_appointment", [&] { return error_of(db.db_delete_appointment("m1")); }},
        {"db_save_scene_snapshot", [&] { return error_of(db.db_save_scene_snapshot(t::snapshot())); }},
        {"db_load_scene_snapshots", [&] { return error_of(db.db_load_scene_snapshots("s1")); }},
        {"db_delete_scene_snapshot", [&] { return error_of(db.db_delete_scene_snapshot("v1")); }},
        {"db_save_writing_stats", [&] { return error_of(db.db_save_writing_stats(t::stats())); }},
        {"db_get_global_stats", [&] { return error_of(db.db_get_global_stats()); }},
        {"db_get_schema_version", [&] { return error_of(db.db_get_schema_version()); }},
        {"db_export_project_json", [&] { return error_of(db.db_export_project_json("p1")); }},
    };
    // One fixed text is expected from each entry, so the method name is streamed to tell which one
    // differs.
    for (const auto& [name, call] : methods) EXPECT_EQ(call(), "Query is not read-only") << name;
}

// ---- saves overwrite in place ----------------------------------------------------

class SeededDatabase : public OpenDatabase {
protected:
    // Order matters: the project comes first because the other rows refer to it, and the scene
    // comes before its snapshot. The edge names node n2, which is never saved, and the chapter is
    // saved before its act; both succeed because those columns are not foreign keys. The saves
    // overwrite by id, so this can run again within a test to restore the seeded values.
    void SetUp() override {
        OpenDatabase::SetUp();
        ASSERT_TRUE(db.db_save_project(t::project()).ok());
        ASSERT_TRUE(db.db_save_scene(t::scene()).ok());
        ASSERT_TRUE(db.db_save_scene_snapshot(t::snapshot()).ok());
        ASSERT_TRUE(db.db_save_chapter(t::chapter()).ok());
        ASSERT_TRUE(db.db_save_act(t::act()).ok());
        ASSERT_TRUE(db.db_save_codex_entry(t::codex_entry()).ok());
        ASSERT_TRUE(db.db_save_codex_custom_type(t::custom_type()).ok());
        ASSERT_TRUE(db.db_upsert_canvas_node(t::node()).ok());
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("g1", "p1", "n1", "n2")).ok());
        ASSERT_TRUE(db.db_save_writing_plan(t::plan()).ok());
        ASSERT_TRUE(db.db_save_appointment(t::appointment()).ok());
        ASSERT_TRUE(db.db_save_writing_stats(t::stats()).ok());
    }

    // Rows in every dependent table, in one line.
    std::string dependents() {
        // A fresh connection counts what is in the file, independent of the manager's loads. The
        // projects table is left out, as it is the owner and not a dependent. Each entry ends in a
        // space, the last one too, so expected strings must end in one as well.
        RawDb raw(file());
        std::string out;
        for (const char* table : {"scenes", "scene_snapshots", "chapters", "acts", "codex_entries",
                                  "codex_custom_types", "canvas_nodes", "canvas_edges", "writing_plans",
                                  "appointments", "writing_stats"})
            out += std::string(table) + "=" + raw.scalar(std::string("SELECT COUNT(*) FROM ") + table) + " ";
        return out;
    }
};

// The statements come from each record's field table; two of them written
// out by hand: every column once, `order` as ord, the id never updated.
TEST(RecordStatements, AreMadeFromTheFieldTable) {
    // The placeholder numbers follow the column order, so the position of a field in its table
    // decides both the column and the value bound to it. Reordering fields changes this text.
    EXPECT_EQ(qs::store::upsert_statement<Chapter>(),
              "INSERT INTO chapters (id, project_id, title, ord, notes, word_target, act_id, created_at, updated_at) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT(id) DO UPDATE SET "
              "project_id = excluded.project_id, title = excluded.title, ord = excluded.ord, notes = excluded.notes, "
              "word_target = excluded.word_target, act_id = excluded.act_id, created_at = excluded.created_at, "
              "updated_at = excluded.updated_at");
    // Equal ord values are settled by created_at, which gives chapters at the same position a
    // stable order.
    EXPECT_EQ(qs::store::load_statement<Chapter>(),
              "SELECT id, project_id, title, ord, notes, word_target, act_id, created_at, updated_at FROM chapters "
              "WHERE project_id = ?1 ORDER BY ord, created_at");
    EXPECT_EQ(qs::store::upsert_statement<WritingStats>(),
              "INSERT INTO writing_stats (id, project_id, session_date, words_written, duration_minutes) "
              "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET project_id = excluded.project_id, "
              "session_date = excluded.session_date, words_written = excluded.words_written, "
              "duration_minutes = excluded.duration_minutes");
    // Projects have no owner, so this load has no WHERE and takes no parameter. The select order
    // also fixes the zero-based index in read errors: theme is the sixth column here and is
    // reported as index 5.
    EXPECT_EQ(qs::store::load_statement<Project>(),
              "SELECT id, title, description, created_at, updated_at, theme FROM projects ORDER BY updated_at DESC");
}

// Every column of every record is written by a re-save and read back by its load.
TEST_F(SeededDatabase, AResaveOverwritesEveryColumnOfEveryRecord) {
    // The seeded rows, every field but the id given a new value.
    const Project project{"p1", "T2", "d2", "c2", "u2", "t2"};
    // The ids stay those of the seeded rows, so every save takes the update path and not the
    // insert path. The chapter points to an act "a2" that does not exist, which is accepted, and
    // the edge has its two ends swapped so that both columns change.
    const Scene scene{"s1", "p1", "T2", "content 2", 77, "c2", "u2"};
    const Chapter chapter{"c1", "p1", "T2", 4, "n2", 10, std::string("a2"), "c2", "u2"};
    const Act act{"a1", "p1", "L2", 3, "c2"};
    const CodexEntry entry{"e1", "p1", "place", "T2", "d2", R"(["x"])", "c2", "u2"};
    const CodexCustomType type{"t1", "p1", "L2", "c2"};
    const CanvasNode node{"n1", "p1", "scene", 7.5, -2.25, R"({"a":1})", "c2", "u2"};
    const CanvasEdge edge{"g1", "p1", "n2", "n1", "l2", "e2", "c2"};
    const WritingPlan plan{"w1", "p1", "T2", 9, "d2", "c2", "u2"};
    const Appointment appointment{"m1", "p1", "T2", "d2", "n2", "c2"};
    const SceneSnapshot snapshot{"v1", "s1", "v2", 9, "c2"};
    // Gives the first loaded record as JSON, or the error text when the load failed. at(0) throws
    // on an empty list, so a vanished row fails the test instead of being undefined behaviour.
    const auto first = [](const auto& loaded) { return loaded.ok() ? to_json_text(loaded.value().at(0)) : loaded.error(); };
    // A braced list runs in order: each save comes before its load.
    const std::pair<qs::Result<void>, std::pair<std::string, std::string>> cases[] = {
        {db.db_save_project(project), {first(db.db_load_projects()), to_json_text(project)}},
        {db.db_save_scene(scene), {first(db.db_load_scenes("p1")), to_json_text(scene)}},
        {db.db_save_chapter(chapter), {first(db.db_load_chapters("p1")), to_json_text(chapter)}},
        {db.db_save_act(act), {first(db.db_load_acts("p1")), to_json_text(act)}},
        {db.db_save_codex_entry(entry), {first(db.db_load_codex_entries("p1")), to_json_text(entry)}},
        {db.db_save_codex_custom_type(type), {first(db.db_load_codex_custom_types("p1")), to_json_text(type)}},
        {db.db_upsert_canvas_node(node), {first(db.db_load_canvas_nodes("p1")), to_json_text(node)}},
        {db.db_upsert_canvas_edge(edge), {first(db.db_load_canvas_edges("p1")), to_json_text(edge)}},
        {db.db_save_writing_plan(plan), {first(db.db_load_writing_plans("p1")), to_json_text(plan)}},
        {db.db_save_appointment(appointment), {first(db.db_load_appointments("p1")), to_json_text(appointment)}},
        {db.db_save_scene_snapshot(snapshot), {first(db.db_load_scene_snapshots("s1")), to_json_text(snapshot)}},
    };
    // All saves and loads have already run when this loop starts; it only compares. Comparing the
    // JSON text covers every field of a record at once, including an optional one.
    for (const auto& [saved, loaded_and_expected] : cases) {
        EXPECT_TRUE(saved.ok()) << saved.error();
        EXPECT_EQ(loaded_and_expected.first, loaded_and_expected.second);
    }
}

// Guards the choice of ON CONFLICT DO UPDATE. INSERT OR REPLACE would delete the old row before
// inserting the new one, and any cascading foreign key would then take the scenes, snapshots and
// other dependents along with a mere rename.
TEST_F(SeededDatabase, ResavingAProjectOrSceneKeepsTheRowsThatDependOnIt) {
    const std::string before = dependents();
    EXPECT_EQ(before,
              "scenes=1 scene_snapshots=1 chapters=1 acts=1 codex_entries=1 codex_custom_types=1 canvas_nodes=1 "
              "canvas_edges=1 writing_plans=1 appointments=1 writing_stats=1 ");

    ASSERT_TRUE(db.db_save_project(t::project("p1", "Renamed")).ok());
    Scene scene = t::scene();
    scene.content = "Rewritten";
    ASSERT_TRUE(db.db_save_scene(scene).ok());

    EXPECT_EQ(dependents(), before);
    EXPECT_EQ(db.db_load_projects().value().at(0).title, "Renamed");
    EXPECT_EQ(db.db_load_scenes("p1").value().at(0).content, "Rewritten");
    EXPECT_EQ(db.db_load_scene_snapshots("s1").value().size(), 1u);
}

TEST_F(SeededDatabase, SavingTheSameIdTwiceLeavesOneRowWithTheSecondValues) {
    Chapter chapter = t::chapter();
    chapter.title = "Second";
    // Resetting the optionals checks that an empty value overwrites a stored one with NULL. A save
    // that skipped empty fields would leave the earlier word target and act in place.
    chapter.word_target.reset();
    chapter.act_id.reset();
    chapter.created_at = "2030-01-01";
    ASSERT_TRUE(db.db_save_chapter(chapter).ok());
    auto loaded = db.db_load_chapters("p1").value();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(to_json_text(loaded[0]), to_json_text(chapter));

    // The stats are read by raw SQL, whose columns RawDb joins with a bar: 900 words and 45
    // minutes give "900|45". One row in the list also shows that the second save added none.
    ASSERT_TRUE(db.db_save_writing_stats(t::stats("st1", "p1", 900, 45)).ok());
    EXPECT_EQ(RawDb(file()).rows("SELECT words_written, duration_minutes FROM writing_stats"),
              std::vector<std::string>{"900|45"});
}

// The snapshot is the far end of the chain: it names only its scene, so it has to go because the
// scene goes.
TEST_F(SeededDatabase, DeletingAProjectRemovesEverythingOfIt) {
    ASSERT_TRUE(db.db_delete_project("p1").ok());
    EXPECT_EQ(dependents(),
              "scenes=0 scene_snapshots=0 chapters=0 acts=0 codex_entries=0 codex_custom_types=0 canvas_nodes=0 "
              "canvas_edges=0 writing_plans=0 appointments=0 writing_stats=0 ");
    EXPECT_TRUE(db.db_delete_project("p1").ok()) << "deleting a missing id is no error";
}

// The snapshot and chapter are deleted before the scene on purpose in the snapshot's case:
// deleting the scene would remove it anyway and hide a broken snapshot delete. No call here
// removes a codex entry, a node or a stats row, so those stay at 1 and show that no delete reaches
// into their tables.
TEST_F(SeededDatabase, EveryDeleteRemovesItsRowOnly) {
    ASSERT_TRUE(db.db_delete_scene_snapshot("v1").ok());
    ASSERT_TRUE(db.db_delete_chapter("c1").ok());
    ASSERT_TRUE(db.db_delete_act("a1").ok());
    ASSERT_TRUE(db.db_delete_codex_custom_type("t1").ok());
    ASSERT_TRUE(db.db_delete_canvas_edge("g1").ok());
    ASSERT_TRUE(db.db_delete_writing_plan("w1").ok());
    ASSERT_TRUE(db.db_delete_appointment("m1").ok());
    ASSERT_TRUE(db.db_delete_scene("s1").ok());
    EXPECT_EQ(dependents(),
              "scenes=0 scene_snapshots=0 chapters=0 acts=0 codex_entries=1 codex_custom_types=0 canvas_nodes=1 "
              "canvas_edges=0 writing_plans=0 appointments=0 writing_stats=1 ");
}

TEST_F(SeededDatabase, DeletingASceneTakesItsSnapshots) {
    // With v1 from the seed this makes two snapshots, so the check covers all of a scene's
    // snapshots and not just one.
    ASSERT_TRUE(db.db_save_scene_snapshot(t::snapshot("v2")).ok());
    ASSERT_TRUE(db.db_delete_scene("s1").ok());
    EXPECT_EQ(RawDb(file()).scalar("SELECT COUNT(*) FROM scene_snapshots"), "0");
}

TEST_F(OpenDatabase, ACountAboveTheSignedRangeIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(db.db_save_project(t::project()).ok());
    Scene scene = t::scene();
    // SQLite integers are signed 64-bit, while word_count is unsigned. The cast comes before the
    // addition because adding 1 to the signed maximum would overflow; the result is
    // 9223372036854775808, the first value that does not fit. The project is saved beforehand so
    // that a foreign key error cannot be what stops the save.
    scene.word_count = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    EXPECT_EQ(error_of(db.db_save_scene(scene)), "out of range integral type conversion attempted");
    EXPECT_EQ(RawDb(file()).scalar("SELECT COUNT(*) FROM scenes"), "0");
    // The maximum itself, 9223372036854775807, still fits and must be accepted, which pins the
    // limit from the other side.
    scene.word_count = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(db.db_save_scene(scene).ok());
}

// ---- loads ----------------------------------------------------------------------------

TEST_F(OpenDatabase, LoadsComeInTheirOrder) {
    // Each list below is saved in the reverse of its expected order, so a load without its ORDER
    // BY would most likely return the rows as they were inserted and fail. Dates are stored as
    // text; year-month-day text sorts in date order.
    ASSERT_TRUE(db.db_save_project(t::project("old")).ok());
    Project newer = t::project("new");
    newer.updated_at = "2025-01-01";
    ASSERT_TRUE(db.db_save_project(newer).ok());
    auto ids = ids_of(db.db_load_projects());
    EXPECT_EQ(ids, (std::vector<std::string>{"new", "old"})) << "projects by updated_at, newest first";

    // "first" has the latest date but ord 0, so ord must win over the date. "late" and "early"
    // share ord 1 and fall back to created_at. "elsewhere" also has ord 0, but belongs to the
    // other project and must not show up.
    ASSERT_TRUE(db.db_save_chapter(t::chapter("late", "old", 1, "2024-03-01")).ok());
    ASSERT_TRUE(db.db_save_chapter(t::chapter("early", "old", 1, "2024-02-01")).ok());
    ASSERT_TRUE(db.db_save_chapter(t::chapter("first", "old", 0, "2024-09-01")).ok());
    ASSERT_TRUE(db.db_save_chapter(t::chapter("elsewhere", "new", 0)).ok());
    ids = ids_of(db.db_load_chapters("old"));
    EXPECT_EQ(ids, (std::vector<std::string>{"first", "early", "late"})) << "by ord, then created_at";

    ASSERT_TRUE(db.db_save_scene(t::scene("s1", "old")).ok());
    ASSERT_TRUE(db.db_save_scene_snapshot(t::snapshot("v-old", "s1", "2024-01-01")).ok());
    ASSERT_TRUE(db.db_save_scene_snapshot(t::snapshot("v-new", "s1", "2024-05-01")).ok());
    ids = ids_of(db.db_load_scene_snapshots("s1"));
    EXPECT_EQ(ids, (std::vector<std::string>{"v-new", "v-old"})) << "snapshots newest first";

    // Plans and appointments come earliest date first, the opposite direction to snapshots and
    // projects.
    ASSERT_TRUE(db.db_save_writing_plan(t::plan("w-late", "old", "2025-01-01")).ok());
    ASSERT_TRUE(db.db_save_writing_plan(t::plan("w-soon", "old", "2024-02-01")).ok());
    ids = ids_of(db.db_load_writing_plans("old"));
    EXPECT_EQ(ids, (std::vector<std::string>{"w-soon", "w-late"}));

    ASSERT_TRUE(db.db_save_appointment(t::appointment("m-late", "old", "2024-12-01")).ok());
    ASSERT_TRUE(db.db_save_appointment(t::appointment("m-soon", "old", "2024-01-05")).ok());
    ids = ids_of(db.db_load_appointments("old"));
    EXPECT_EQ(ids, (std::vector<std::string>{"m-soon", "m-late"}));

    ASSERT_TRUE(db.db_save_act(t::act("a2", "old", 2)).ok());
    ASSERT_TRUE(db.db_save_act(t::act("a1", "old", 1)).ok());
    ids = ids_of(db.db_load_acts("old"));
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2"}));
    // An unknown project is an empty list, not an error.
    EXPECT_TRUE(db.db_load_acts("nobody").value().empty());
}

TEST_F(OpenDatabase, ToleratedNullsReadAsTheirDefaults) {
    ASSERT_TRUE(db.db_save_project(t::project()).ok());
    {
        // The NULLs are written by raw SQL because fields such as notes are plain strings in the
        // records and cannot hold one. The block closes this connection before the manager loads.
        RawDb raw(file());
        raw.exec("INSERT INTO chapters (id, project_id, title, ord, notes, word_target, act_id, created_at, updated_at)"
                 " VALUES ('c', 'p1', 'T', 0, NULL, NULL, NULL, 'x', 'y')");
        raw.exec("INSERT INTO canvas_edges (id, project_id, source, target, label, edge_type, created_at)"
                 " VALUES ('g', 'p1', 'a', 'b', NULL, NULL, 'x')");
        // Naming the aliases column with an explicit NULL bypasses its '[]' default, which SQLite
        // applies only when the column is left out of the INSERT. The load has to supply the
        // default itself.
        raw.exec("INSERT INTO codex_entries (id, project_id, entry_type, title, description, created_at, updated_at,"
                 " aliases) VALUES ('e', 'p1', 'lore', 'T', '', 'x', 'y', NULL)");
        raw.exec("INSERT INTO appointments (id, project_id, title, date, note, created_at)"
                 " VALUES ('m', 'p1', 'T', 'd', NULL, 'x')");
        raw.exec("INSERT INTO canvas_nodes (id, project_id, node_type, position_x, position_y, data_json, created_at,"
                 " updated_at) VALUES ('n', 'p1', 'idea', 3, 4, '{}', 'x', 'y')");
    }
    // The two kinds of nullable column differ here: notes turns into an empty string, while the
    // optional word_target and act_id stay null. Keys appear in field order, unlike the export,
    // which sorts them.
    EXPECT_EQ(to_json_array(db.db_load_chapters("p1").value()),
              R"([{"id":"c","project_id":"p1","title":"T","order":0,"notes":"","word_target":null,"act_id":null,)"
              R"("created_at":"x","updated_at":"y"}])");
    // A missing label reads as empty text, but a missing edge type reads as the word "default".
    EXPECT_EQ(to_json_array(db.db_load_canvas_edges("p1").value()),
              R"([{"id":"g","project_id":"p1","source":"a","target":"b","label":"","edge_type":"default","created_at":"x"}])");
    EXPECT_EQ(db.db_load_codex_entries("p1").value().at(0).aliases, "[]");
    EXPECT_EQ(db.db_load_appointments("p1").value().at(0).note, "");
    auto nodes = db.db_load_canvas_nodes("p1").value();
    EXPECT_EQ(nodes.at(0).position_x, 3.0) << "an INTEGER in a REAL column reads as a float";
}

// One damaged column: the SQL that spoils it, the load that must then fail, and the exact message
// expected from that load.
struct BadRow {
    const char* tamper;  // SQL run on the seeded file
    std::function<std::string(DatabaseManager&)> load;
    const char* error;
};

TEST_F(SeededDatabase, ARowThatCannotBeReadEndsTheLoadWithNoPartialList) {
    // SQLite lets a column hold a value of another type when it cannot be converted without loss,
    // so 'many', 1.5 and a blob all reach the reader unchanged. -5 has the right type but does not
    // fit an unsigned count, hence its different message without a column name. The NULL cases
    // show that project and codex descriptions are not tolerated as NULL, unlike chapter notes.
    const std::vector<BadRow> cases = {
        {"UPDATE projects SET description = NULL", [](auto& db) { return error_of(db.db_load_projects()); },
         "Invalid column type Null at index: 2, name: description"},
        {"UPDATE projects SET theme = NULL", [](auto& db) { return error_of(db.db_load_projects()); },
         "Invalid column type Null at index: 5, name: theme"},
        {"UPDATE scenes SET word_count = -5", [](auto& db) { return error_of(db.db_load_scenes("p1")); },
         "Integer -5 out of range at index 4"},
        {"UPDATE scenes SET word_count = 'many'", [](auto& db) { return error_of(db.db_load_scenes("p1")); },
         "Invalid column type Text at index: 4, name: word_count"},
        {"UPDATE scenes SET title = x'41'", [](auto& db) { return error_of(db.db_load_scenes("p1")); },
         "Invalid column type Blob at index: 2, name: title"},
        {"UPDATE chapters SET ord = 1.5", [](auto& db) { return error_of(db.db_load_chapters("p1")); },
         "Invalid column type Real at index: 3, name: ord"},
        {"UPDATE chapters SET word_target = 'x'", [](auto& db) { return error_of(db.db_load_chapters("p1")); },
         "Invalid column type Text at index: 5, name: word_target"},
        {"UPDATE canvas_nodes SET position_x = 'left'",
         [](auto& db) { return error_of(db.db_load_canvas_nodes("p1")); },
         "Invalid column type Text at index: 3, name: position_x"},
        {"UPDATE scene_snapshots SET content = x'00ff'",
         [](auto& db) { return error_of(db.db_load_scene_snapshots("s1")); },
         "Invalid column type Blob at index: 2, name: content"},
        {"UPDATE codex_entries SET description = NULL",
         [](auto& db) { return error_of(db.db_load_codex_entries("p1")); },
         "Invalid column type Null at index: 4, name: description"},
        {"UPDATE writing_plans SET target_words = 1.5",
         [](auto& db) { return error_of(db.db_load_writing_plans("p1")); },
         "Invalid column type Real at index: 3, name: target_words"},
    };
    for (const auto& bad : cases) {
        RawDb raw(file());
        // Outside a transaction a SAVEPOINT starts one, and releasing the outermost savepoint
        // commits it. The change is therefore in the file before the manager loads, and no lock is
        // left to block the saves in SetUp().
        raw.exec("SAVEPOINT tamper");
        raw.exec(bad.tamper);
        raw.exec("RELEASE tamper");
        EXPECT_EQ(bad.load(db), bad.error) << bad.tamper;
        SetUp();  // the saves overwrite every tampered column for the next case
    }
}

TEST_F(SeededDatabase, ALoadReturnsEveryRowOfTheList) {
    ASSERT_TRUE(db.db_save_scene(t::scene("s2", "p1", "2024-01-01T09:00:00Z")).ok());
    {
        RawDb raw(file());
        // Only s1 is spoiled and s2 stays readable, so the load has one good row it could return.
        // It must answer with the error alone. Index 4 is word_count, counted from zero.
        raw.exec("UPDATE scenes SET word_count = -1 WHERE id = 's1'");
    }
    EXPECT_EQ(error_of(db.db_load_scenes("p1")), "Integer -1 out of range at index 4")
        << "the good row before the bad one does not make a partial list";
}

// ---- canvas ----------------------------------------------------------------------------

class CanvasDatabase : public OpenDatabase {
protected:
    void SetUp() override {
        OpenDatabase::SetUp();
        ASSERT_TRUE(db.db_save_project(t::project("p1")).ok());
        ASSERT_TRUE(db.db_save_project(t::project("p2")).ok());
        ASSERT_TRUE(db.db_upsert_canvas_node(t::node("n1", "p1")).ok());
        ASSERT_TRUE(db.db_upsert_canvas_node(t::node("n2", "p1")).ok());
        // Around n1 in project p1 there is one edge of each kind: leaving it, entering it, and
        // looping on it. "other" does not touch n1, and its end n3 has no node row, which edges
        // allow.
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("out", "p1", "n1", "n2")).ok());
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("in", "p1", "n2", "n1")).ok());
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("self", "p1", "n1", "n1")).ok());
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("other", "p1", "n2", "n3")).ok());
        // Another project that happens to use the same node id.
        ASSERT_TRUE(db.db_upsert_canvas_edge(t::edge("foreign", "p2", "n1", "x")).ok());
    }
    // Reads the edges of both projects, so the foreign one is visible too, and sorts by id to give
    // a fixed order for comparison.
    std::vector<std::string> edges() {
        return RawDb(file()).rows("SELECT id FROM canvas_edges ORDER BY id");
    }
};

TEST_F(CanvasDatabase, DeletingANodeTakesOnlyTheEdgesOfItsOwnProject) {
    // out, in and self go because n1 is one of their ends in p1. "foreign" also starts at an n1,
    // but in p2, so matching edges on the node id alone would wrongly remove it.
    ASSERT_TRUE(db.db_delete_canvas_node("n1").ok());
    EXPECT_EQ(edges(), (std::vector<std::string>{"foreign", "other"}));
    EXPECT_EQ(RawDb(file()).rows("SELECT id FROM canvas_nodes"), std::vector<std::string>{"n2"});
    // The node row is gone now, yet "foreign" still names n1. The second delete must do nothing,
    // and must not fall back to removing edges by node id.
    EXPECT_TRUE(db.db_delete_canvas_node("n1").ok()) << "an unknown node is no error";
    EXPECT_EQ(edges(), (std::vector<std::string>{"foreign", "other"}));
}

TEST_F(CanvasDatabase, AFailedNodeDeleteLeavesNodeAndEdgesAsTheyWere) {
    // The trigger makes the delete of the node row itself fail. RAISE(ABORT) undoes only the
    // failing statement, so edges removed earlier in the same transaction come back only if the
    // manager rolls the whole transaction back.
    RawDb(file()).exec(
        "CREATE TRIGGER keep_nodes BEFORE DELETE ON canvas_nodes BEGIN SELECT RAISE(ABORT, 'nodes are kept'); END");
    EXPECT_EQ(error_of(db.db_delete_canvas_node("n1")), "nodes are kept");
    EXPECT_EQ(edges(), (std::vector<std::string>{"foreign", "in", "other", "out", "self"}));
    EXPECT_EQ(RawDb(file()).scalar("SELECT COUNT(*) FROM canvas_nodes"), "2");
    // Dropping the trigger needs the write lock, so a transaction still open in the manager would
    // already get in the way here.
    RawDb(file()).exec("DROP TRIGGER keep_nodes");
    EXPECT_TRUE(db.db_delete_canvas_node("n1").ok()) << "no transaction was left open";
}

TEST_F(CanvasDatabase, MovingANodeChangesOnlyItsPosition) {
    ASSERT_TRUE(db.db_update_canvas_node_position("n1", 120, -0.5, "2025-02-02").ok());
    auto nodes = db.db_load_canvas_nodes("p1").value();
    ASSERT_EQ(nodes.size(), 2u);
    // Picks the node by id, so the test does not depend on the order in which the two nodes load.
    const auto& moved = nodes[0].id == "n1" ? nodes[0] : nodes[1];
    EXPECT_EQ(moved.position_x, 120.0);
    EXPECT_EQ(moved.position_y, -0.5);
    // The timestamp handed in moves along with the position; data_json stands for the content that
    // must stay as saved.
    EXPECT_EQ(moved.updated_at, "2025-02-02");
    EXPECT_EQ(moved.data_json, t::node().data_json);
    // The update matches no row for an unknown id, and that counts as success.
    EXPECT_TRUE(db.db_update_canvas_node_position("ghost", 1, 1, "").ok());
}

// ---- totals, version, export ---------------------------------------------------------------

TEST_F(OpenDatabase, TotalsOfAnEmptyDatabaseAreZero) {
    // In SQL, SUM over no rows is NULL and not 0, so the totals have to turn that into zero for an
    // empty database.
    EXPECT_EQ(to_json_text(db.db_get_global_stats().value()), to_json_text(GlobalStats{}));
}

TEST_F(SeededDatabase, TotalsCountEveryProject) {
    // A second project shows that the totals are not limited to one. The seeded scene has 5 words
    // and the new one 1000, giving 1005; the 10 words of the new session are not added, since
    // words come from scenes. Minutes come from the sessions: 30 seeded plus 15 is 45.
    ASSERT_TRUE(db.db_save_project(t::project("p2")).ok());
    Scene big = t::scene("s2", "p2");
    big.word_count = 1000;
    ASSERT_TRUE(db.db_save_scene(big).ok());
    ASSERT_TRUE(db.db_save_writing_stats(t::stats("st2", "p2", 10, 15)).ok());
    auto totals = db.db_get_global_stats();
    ASSERT_TRUE(totals.ok()) << totals.error();
    EXPECT_EQ(to_json_text(totals.value()),
              R"({"total_words":1005,"total_scenes":2,"total_projects":2,"total_codex_entries":1,"total_sessions":2,"total_minutes":45})");
}

TEST_F(OpenDatabase, SchemaVersionIsTheLastRow) {
    EXPECT_EQ(db.db_get_schema_version().value(), 1);
    RawDb raw(file());
    // Version 7 is added beside the existing 1, and the newer row must win.
    raw.exec("INSERT INTO _schema_version (version) VALUES (7)");
    EXPECT_EQ(db.db_get_schema_version().value(), 7);
    // With no version row left the call reports an error instead of answering 0.
    raw.exec("DELETE FROM _schema_version");
    EXPECT_EQ(error_of(db.db_get_schema_version()), "Query returned no rows");
}

TEST_F(OpenDatabase, ExportOfAProjectWithoutRowsHoldsSevenEmptyLists) {
    // An unknown project id is not an error in an export. The seven keys are in alphabetical order
    // and are present even when their lists are empty.
    EXPECT_EQ(db.db_export_project_json("nobody").value(),
              R"({"acts":[],"appointments":[],"canvas_edges":[],"canvas_nodes":[],"chapters":[],)"
              R"("codex_custom_types":[],"writing_plans":[]})");
}

TEST_F(OpenDatabase, ExportOfAProjectWithOnlyActs) {
    ASSERT_TRUE(db.db_save_project(t::project()).ok());
    // Saved as 2 then 1, yet exported as 1 then 2: the lists keep the order of the loads, and only
    // the keys inside each record are sorted, so created_at comes before id.
    ASSERT_TRUE(db.db_save_act(t::act("a2", "p1", 2)).ok());
    ASSERT_TRUE(db.db_save_act(t::act("a1", "p1", 1)).ok());
    EXPECT_EQ(db.db_export_project_json("p1").value(),
              R"({"acts":[{"created_at":"2024-01-01T00:00:00Z","id":"a1","label":"Act I","order":1,"project_id":"p1"},)"
              R"({"created_at":"2024-01-01T00:00:00Z","id":"a2","label":"Act I","order":2,"project_id":"p1"}],)"
              R"("appointments":[],"canvas_edges":[],"canvas_nodes":[],"chapters":[],"codex_custom_types":[],)"
              R"("writing_plans":[]})");
}

TEST_F(SeededDatabase, ExportListsEveryRecordWithSortedKeysAndLeavesTheRestOut) {
    // The seeded scene, snapshot, codex entry and writing stats do not appear, nor does the
    // project's own row. data_json is exported as a string with its quotes escaped, not as a
    // nested object, and a whole REAL such as -3.0 keeps its decimal part.
    EXPECT_EQ(
        db.db_export_project_json("p1").value(),
        R"({"acts":[{"created_at":"2024-01-01T00:00:00Z","id":"a1","label":"Act I","order":0,"project_id":"p1"}],)"
        R"("appointments":[{"created_at":"2024-01-01T00:00:00Z","date":"2024-03-01","id":"m1","note":"bring notes",)"
        R"("project_id":"p1","title":"Editor call"}],)"
        R"("canvas_edges":[{"created_at":"2024-01-01T00:00:00Z","edge_type":"default","id":"g1","label":"knows",)"
        R"("project_id":"p1","source":"n1","target":"n2"}],)"
        R"("canvas_nodes":[{"created_at":"2024-01-01T00:00:00Z","data_json":"{\"text\":\"x\"}","id":"n1",)"
        R"("node_type":"idea","position_x":12.5,"position_y":-3.0,"project_id":"p1","updated_at":"2024-01-01T00:00:00Z"}],)"
        R"("chapters":[{"act_id":"a1","created_at":"2024-01-01T00:00:00Z","id":"c1","notes":"notes","order":0,)"
        R"("project_id":"p1","title":"One","updated_at":"2024-01-01T00:00:00Z","word_target":3000}],)"
        R"("codex_custom_types":[{"created_at":"2024-01-01T00:00:00Z","id":"t1","label":"Faction","project_id":"p1"}],)"
        R"("writing_plans":[{"created_at":"2024-01-01T00:00:00Z","id":"w1","project_id":"p1","target_date":"2024-06-01",)"
        R"("target_words":50000,"title":"Draft","updated_at":"2024-01-01T00:00:00Z"}]})");
}

TEST_F(SeededDatabase, TextThatIsNotUtf8IsAnsweredWithReplacementCharacters) {
    // The cast keeps the bytes as they are and only marks them as text: A, then 0xFF, which can
    // never occur in UTF-8, then B.
    RawDb(file()).exec("UPDATE acts SET label = CAST(x'41ff42' AS TEXT)");
    // The bad byte becomes U+FFFD, whose UTF-8 bytes are EF BF BD, and the letters around it
    // survive. The literal is split before the B because B is a hex digit and would otherwise be
    // read as part of the \xBD escape.
    EXPECT_EQ(to_json_array(db.db_load_acts("p1").value()),
              "[{\"id\":\"a1\",\"project_id\":\"p1\",\"label\":\"A\xEF\xBF\xBD" "B\",\"order\":0,"
              "\"created_at\":\"2024-01-01T00:00:00Z\"}]");
}

}  // namespace
