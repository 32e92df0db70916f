/*
 * Keeps one SQLite connection behind a lock and maps record types to upserts, loads and deletes on
 * it. `open_database` prepares a connection fully before putting it in place; until then the
 * record methods answer the not-open error. They work through `with_connection`, which bars the
 * connection for good once an exception has escaped, while ordinary failures come back as results
 * and do not bar it. One field table per record type drives both binding and reading, so its order
 * has to agree with the SQL.
 */
#include "store/database_manager.h"

#include <exception>
#include <utility>

#include "store/json_text.h"
#include "store/record_statements.h"
#include "store/schema.h"
#include "store/sqlite.h"

namespace qs::store {

namespace {

// Read-write, create if missing, URI names allowed, and no SQLite connection
// mutex: only the holder of the manager's lock ever touches the connection.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
// How long SQLite keeps retrying on a lock held by another connection before it reports busy.
constexpr int kBusyTimeoutMs = 5000;

// Stands in for a poisoned lock: a method left by an exception may have left
// the connection half-way, so nothing touches it again.
class PoisonOnThrow {
public:
    // The count at entry is the baseline: a call made while another exception is already unwinding
    // starts at 1, and leaving normally at 1 does not poison.
    explicit PoisonOnThrow(bool& poisoned) : poisoned_(poisoned), exceptions_(std::uncaught_exceptions()) {}
    ~PoisonOnThrow() {
        if (std::uncaught_exceptions() > exceptions_) poisoned_ = true;
    }

private:
    bool& poisoned_;
    int exceptions_;
};

// Binds the fields in table order. SQLite numbers parameters from 1, so the field at position 0
// goes to ?1 and the one at position 4 to ?5.
template <class R>
Result<void> bind_record(sql::Statement& statement, const R& record) {
    const auto& fields = RecordSpec<R>::fields;
    // Catches a field table and SQL of different lengths; SQLite would treat a parameter left
    // unbound as NULL.
    if (auto counted = statement.expect_parameters(static_cast<int>(fields.size())); !counted) return counted;
    int index = 1;
    for (const auto& field : fields) {
        auto bound = std::visit([&](auto member) { return statement.bind(index, record.*member); }, field.member);
        if (!bound) return bound;
        ++index;
    }
    return {};
}

// On failure `target` keeps its old value and only the error is passed on.
template <class T>
Result<void> store_into(T& target, Result<T> read) {
    if (!read) return fail(read.error());
    target = std::move(read.value());
    return {};
}

// These overloads are chosen by the member's type. A non-const reference allows no conversion, so
// a field type without an overload fails to compile instead of being narrowed. Only this one uses
// `null_text`.
Result<void> read_column(const sql::Statement& row, int index, const char* null_text, std::string& target) {
    return store_into(target, row.text(index, null_text));
}
Result<void> read_column(const sql::Statement& row, int index, const char*, std::int64_t& target) {
    return store_into(target, row.i64(index));
}
Result<void> read_column(const sql::Statement& row, int index, const char*, std::uint64_t& target) {
    return store_into(target, row.u64(index));
}
Result<void> read_column(const sql::Statement& row, int index, const char*, double& target) {
    return store_into(target, row.f64(index));
}
Result<void> read_column(const sql::Statement& row, int index, const char*, std::optional<std::int64_t>& target) {
    return store_into(target, row.optional_i64(index));
}
Result<void> read_column(const sql::Statement& row, int index, const char*, std::optional<std::string>& target) {
    return store_into(target, row.optional_text(index));
}

// Builds a record from the row the statement stands on. Columns count from 0, unlike parameters,
// so the field bound to ?1 is read from column 0, and the load's column list must follow the field
// table.
template <class R>
Result<R> read_record(const sql::Statement& row) {
    R record{};
    int index = 0;
    for (const auto& field : RecordSpec<R>::fields) {
        auto read = std::visit(
            [&](auto member) { return read_column(row, index, field.null_reads_as, record.*member); }, field.member);
        if (!read) return fail(read.error());
        ++index;
    }
    return record;
}

// Answers the first column of the first row. An aggregate such as COUNT gives a row even for an
// empty table, so the no-row error concerns plain selects.
Result<std::int64_t> scalar(sql::Connection& connection, const char* query) {
    auto statement = connection.prepare(query);
    if (!statement) return fail(statement.error());
    auto row = statement.value().step();
    if (!row) return fail(row.error());
    if (!row.value()) return fail("Query returned no rows");
    return statement.value().i64(0);
}

}  // namespace

DatabaseManager::DatabaseManager() = default;
DatabaseManager::~DatabaseManager() = default;

// Runs `work` with the lock held until it has returned, so statements local to `work` are gone
// before another thread gets in. The return type is that of `work`, which must therefore be a
// result able to carry the not-open failure.
template <class Work>
auto DatabaseManager::with_connection(Work&& work) -> decltype(work(std::declval<sql::Connection&>())) {
    std::lock_guard lock(mutex_);
    if (poisoned_ || !connection_) return fail(kNotOpenError);
    // Declared after the lock and so destroyed before it: the flag is written while the mutex is
    // still held.
    PoisonOnThrow guard(poisoned_);
    return work(*connection_);
}

// Configures the new connection before taking the lock, while no other thread can see it. A
// failure before the swap leaves the connection already in use, if any, as it was.
Result<void> DatabaseManager::open_database(const std::string& path) {
    auto opened = sql::Connection::open(path, kOpenFlags);
    if (!opened) return fail(opened.error());
    auto& connection = *opened.value();
    // Set ahead of the first statement, since the switch to WAL can itself meet another
    // connection's lock.
    sqlite3_busy_timeout(connection.raw(), kBusyTimeoutMs);

    // journal_mode answers a row (the mode now in force), which is dropped.
    {
        // WAL mode is recorded in the database file, whereas the two settings after this block
        // belong to the connection and are needed on each open.
        auto wal = connection.prepare("PRAGMA journal_mode = WAL");
        if (!wal) return fail(wal.error());
        if (auto ran = wal.value().run(); !ran) return ran;
    }
    // Under WAL, NORMAL syncs at checkpoints and not at each commit: a power cut may cost the
    // latest commits but does not corrupt the file.
    if (auto set = connection.execute_batch("PRAGMA synchronous = NORMAL"); !set) return set;
    if (auto set = connection.execute_batch("PRAGMA foreign_keys = ON"); !set) return set;
    if (auto created = schema::create(connection); !created) return created;

    std::lock_guard lock(mutex_);
    // Poisoning outlasts a new open: the fresh connection is dropped and not put in place.
    if (poisoned_) return fail(kNotOpenError);
    connection_ = std::move(opened.value());  // the old connection, if any, is closed here
    return {};
}

// Makes the same test as `with_connection`, so a poisoned manager counts as closed although it may
// still hold a connection.
bool DatabaseManager::is_open() {
    std::lock_guard lock(mutex_);
    return connection_ != nullptr && !poisoned_;
}

// ---- generic save / load / delete ----------------------------------------------

template <class R>
Result<void> DatabaseManager::save(const R& record, bool reuse_statement) {
    return with_connection([&](sql::Connection& connection) -> Result<void> {
        // The cached form avoids parsing the same SQL again on frequent saves; the other is
        // prepared for this call alone.
        auto statement = reuse_statement ? connection.cached(upsert_statement<R>())
                                         : connection.prepare(upsert_statement<R>());
        if (!statement) return fail(statement.error());
        if (auto bound = bind_record(statement.value(), record); !bound) return bound;
        return statement.value().run();
    });
}

template <class R>
Result<std::vector<R>> DatabaseManager::load(const std::string* bound_id) {
    // The rows are read under one hold of the lock, so no save through this manager falls between
    // them. No match gives an empty vector, not an error.
    return with_connection([&](sql::Connection& connection) -> Result<std::vector<R>> {
        auto statement = connection.cached(load_statement<R>());
        if (!statement) return fail(statement.error());
        auto& query = statement.value();
        // A null `bound_id` means an unfiltered load with 0 parameters, an id means 1. Without
        // this check, a filter left unbound would compare with NULL and pass for an empty list.
        if (auto counted = query.expect_parameters(bound_id ? 1 : 0); !counted) return fail(counted.error());
        if (bound_id)
            if (auto bound = query.bind(1, *bound_id); !bound) return fail(bound.error());
        std::vector<R> records;
        for (;;) {
            auto row = query.step();
            if (!row) return fail(row.error());
            if (!row.value()) return records;
            auto record = read_record<R>(query);
            if (!record) return fail(record.error());  // no partial list
            records.push_back(std::move(record.value()));
        }
    });
}

// For statements whose only parameter is ?1. An id that matches no row is no error to SQLite, so
// repeating a delete does nothing.
Result<void> DatabaseManager::run_by_id(const char* statement_text, const std::string& id) {
    return with_connection([&](sql::Connection& connection) -> Result<void> {
        auto statement = connection.prepare(statement_text);
        if (!statement) return fail(statement.error());
        if (auto bound = statement.value().bind(1, id); !bound) return bound;
        return statement.value().run();
    });
}

// ---- projects, scenes, chapters, acts ------------------------------------------

Result<void> DatabaseManager::db_save_project(const Project& project) { return save(project); }
Result<std::vector<Project>> DatabaseManager::db_load_projects() { return load<Project>(nullptr); }
// Names only the project's own row. Rows that refer to it are governed by the schema's foreign
// keys, which SQLite enforces because `open_database` turns them on.
Result<void> DatabaseManager::db_delete_project(const std::string& id) {
    return run_by_id("DELETE FROM projects WHERE id = ?1", id);
}

Result<void> DatabaseManager::db_save_scene(const Scene& scene) { return save(scene); }
Result<std::vector<Scene>> DatabaseManager::db_load_scenes(const std::string& project_id) {
    return load<Scene>(&project_id);
}
Result<void> DatabaseManager::db_delete_scene(const std::string& id) {
    return run_by_id("DELETE FROM scenes WHERE id = ?1", id);
}

Result<void> DatabaseManager::db_save_chapter(const Chapter& chapter) { return save(chapter); }
Result<std::vector<Chapter>> DatabaseManager::db_load_chapters(const std::string& project_id) {
    return load<Chapter>(&project_id);
}
Result<void> DatabaseManager::db_delete_chapter(const std::string& id) {
    return run_by_id("DELETE FROM chapters WHERE id = ?1", id);
}

Result<void> DatabaseManager::db_save_act(const Act& act) { return save(act); }
Result<std::vector<Act>> DatabaseManager::db_load_acts(const std::string& project_id) {
    return load<Act>(&project_id);
}
Result<void> DatabaseManager::db_delete_act(const std::string& id) {
    return run_by_id("DELETE FROM acts WHERE id = ?1", id);
}

// ---- codex ----------------------------------------------------------------------

Result<void> DatabaseManager::db_save_codex_entry(const CodexEntry& entry) { return save(entry); }
Result<std::vector<CodexEntry>> DatabaseManager::db_load_codex_entries(const std::string& project_id) {
    return load<CodexEntry>(&project_id);
}

Result<void> DatabaseManager::db_save_codex_custom_type(const CodexCustomType& type) { return save(type); }
Result<std::vector<CodexCustomType>> DatabaseManager::db_load_codex_custom_types(const std::string& project_id) {
    return load<CodexCustomType>(&project_id);
}
Result<void> DatabaseManager::db_delete_codex_custom_type(const std::string& id) {
    return run_by_id("DELETE FROM codex_custom_types WHERE id = ?1", id);
}

// ---- canvas -----------------------------------------------------------------------

Result<void> DatabaseManager::db_upsert_canvas_node(const CanvasNode& node) { return save(node); }
Result<std::vector<CanvasNode>> DatabaseManager::db_load_canvas_nodes(const std::string& project_id) {
    return load<CanvasNode>(&project_id);
}

Result<void> DatabaseManager::db_update_canvas_node_position(const std::string& id, double x, double y,
                                                             const std::string& updated_at) {
    // Changes three columns and leaves the rest of the node as stored, whereas
    // `db_upsert_canvas_node` binds the whole record.
    return with_connection([&](sql::Connection& connection) -> Result<void> {
        auto statement =
            connection.prepare("UPDATE canvas_nodes SET position_x = ?1, position_y = ?2, updated_at = ?3 WHERE id = ?4");
        if (!statement) return fail(statement.error());
        auto& update = statement.value();
        if (auto bound = update.bind(1, x); !bound) return bound;
        if (auto bound = update.bind(2, y); !bound) return bound;
        if (auto bound = update.bind(3, updated_at); !bound) return bound;
        if (auto bound = update.bind(4, id); !bound) return bound;
        return update.run();
    });
}

Result<void> DatabaseManager::db_delete_canvas_node(const std::string& id) {
    // The edges go first: their project is read from the node row, so edges of
    // another project that happen to name the same node id stay.
    static constexpr const char* kStatements[] = {
        "DELETE FROM canvas_edges WHERE project_id = (SELECT project_id FROM canvas_nodes WHERE id = ?1) "
        "AND (source = ?1 OR target = ?1)",
        "DELETE FROM canvas_nodes WHERE id = ?1",
    };
    // Both deletes are committed together; an early return leaves before `commit` is reached.
    return with_connection([&](sql::Connection& connection) -> Result<void> {
        auto transaction = sql::Transaction::begin(connection);
        if (!transaction) return fail(transaction.error());
        for (const char* text : kStatements) {
            auto statement = connection.prepare(text);
            if (!statement) return fail(statement.error());
            // One bind serves all three uses of ?1 in the first statement. For an unknown node the
            // subquery gives NULL, which equals no project, so no edge is removed.
            if (auto bound = statement.value().bind(1, id); !bound) return bound;
            if (auto ran = statement.value().run(); !ran) return ran;
        }
        return transaction.value().commit();
    });
}

Result<void> DatabaseManager::db_upsert_canvas_edge(const CanvasEdge& edge) { return save(edge); }
Result<std::vector<CanvasEdge>> DatabaseManager::db_load_canvas_edges(const std::string& project_id) {
    return load<CanvasEdge>(&project_id);
}
Result<void> DatabaseManager::db_delete_canvas_edge(const std::string& id) {
    return run_by_id("DELETE FROM canvas_edges WHERE id = ?1", id);
}

// ---- planning ---------------------------------------------------------------------

Result<void> DatabaseManager::db_save_writing_plan(const WritingPlan& plan) { return save(plan); }
Result<std::vector<WritingPlan>> DatabaseManager::db_load_writing_plans(const std::string& project_id) {
    return load<WritingPlan>(&project_id);
}
Result<void> DatabaseManager::db_delete_writing_plan(const std::string& id) {
    return run_by_id("DELETE FROM writing_plans WHERE id = ?1", id);
}

Result<void> DatabaseManager::db_save_appointment(const Appointment& appointment) { return save(appointment); }
Result<std::vector<Appointment>> DatabaseManager::db_load_appointments(const std::string& project_id) {
    return load<Appointment>(&project_id);
}
Result<void> DatabaseManager::db_delete_appointment(const std::string& id) {
    return run_by_id("DELETE FROM appointments WHERE id = ?1", id);
}

// ---- snapshots and statistics -------------------------------------------------------

Result<void> DatabaseManager::db_save_scene_snapshot(const SceneSnapshot& snapshot) { return save(snapshot); }
// The id here is a scene's, where the other filtered loads take a project's.
Result<std::vector<SceneSnapshot>> DatabaseManager::db_load_scene_snapshots(const std::string& scene_id) {
    return load<SceneSnapshot>(&scene_id);
}
Result<void> DatabaseManager::db_delete_scene_snapshot(const std::string& id) {
    return run_by_id("DELETE FROM scene_snapshots WHERE id = ?1", id);
}

// Rare enough (once per writing session) that its statement is not kept.
Result<void> DatabaseManager::db_save_writing_stats(const WritingStats& stats) { return save(stats, false); }

Result<GlobalStats> DatabaseManager::db_get_global_stats() {
    return with_connection([&](sql::Connection& connection) -> Result<GlobalStats> {
        GlobalStats stats;
        // Pairs each field of the local `stats` with its query, over all projects. SUM of no rows
        // is NULL, hence COALESCE: scenes of 1200 and 800 words give 2000, an empty table gives 0.
        const std::pair<std::int64_t*, const char*> totals[] = {
            {&stats.total_words, "SELECT COALESCE(SUM(word_count), 0) FROM scenes"},
            {&stats.total_scenes, "SELECT COUNT(*) FROM scenes"},
            {&stats.total_projects, "SELECT COUNT(*) FROM projects"},
            {&stats.total_codex_entries, "SELECT COUNT(*) FROM codex_entries"},
            {&stats.total_sessions, "SELECT COUNT(*) FROM writing_stats"},
            {&stats.total_minutes, "SELECT COALESCE(SUM(duration_minutes), 0) FROM writing_stats"},
        };
        // The queries share one hold of the lock, so no save through this manager changes the
        // tables between two totals.
        for (const auto& [target, query] : totals) {
            auto value = scalar(connection, query);
            if (!value) return fail(value.error());
            *target = value.value();
        }
        return stats;
    });
}

Result<std::int64_t> DatabaseManager::db_get_schema_version() {
    return with_connection([&](sql::Connection& connection) {
        // The row with the highest rowid decides, not the greatest version number. An empty table
        // ends in the no-row error of `scalar`.
        return scalar(connection, "SELECT version FROM _schema_version ORDER BY rowid DESC LIMIT 1");
    });
}

// ---- export ---------------------------------------------------------------------------

namespace {

// The load has already run when its result arrives as an argument; a failed one is turned away
// before the key is created.
template <class R>
Result<void> add_to_export(nlohmann::json& document, const char* key, Result<std::vector<R>> loaded) {
    if (!loaded) return fail(loaded.error());
    // Set before the loop, so an empty load is exported as [] and not as a missing key.
    auto& list = document[key] = nlohmann::json::array();
    for (const auto& record : loaded.value()) list.push_back(to_export_value(record));
    return {};
}

}  // namespace

Result<std::string> DatabaseManager::db_export_project_json(const std::string& project_id) {
    // Seven separate loads, each under its own hold of the lock.
    nlohmann::json document = nlohmann::json::object();
    // The first failure ends the export, so no partial document gets out. A save on another thread
    // between two steps can show in the later lists and be missing from the earlier ones.
    if (auto added = add_to_export(document, "chapters", db_load_chapters(project_id)); !added) return fail(added.error());
    if (auto added = add_to_export(document, "acts", db_load_acts(project_id)); !added) return fail(added.error());
    if (auto added = add_to_export(document, "canvas_nodes", db_load_canvas_nodes(project_id)); !added)
        return fail(added.error());
    if (auto added = add_to_export(document, "canvas_edges", db_load_canvas_edges(project_id)); !added)
        return fail(added.error());
    if (auto added = add_to_export(document, "codex_custom_types", db_load_codex_custom_types(project_id)); !added)
        return fail(added.error());
    if (auto added = add_to_export(document, "writing_plans", db_load_writing_plans(project_id)); !added)
        return fail(added.error());
    if (auto added = add_to_export(document, "appointments", db_load_appointments(project_id)); !added)
        return fail(added.error());
    // The order of the steps above does not show in the text: "acts" precedes "chapters" although
    // it was added second.
    return json_text::dump(document);  // nlohmann::json objects hold their keys in byte order
}

}  // namespace qs::store
