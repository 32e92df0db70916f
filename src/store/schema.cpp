/*
 * Brings a database up to the tables, added column, indexes and version row that the store relies
 * on, by running fixed SQL in the order set by create(). Single statements go through run_one and
 * the indexes through execute_batch. Apart from the added column, whose result is ignored, the
 * first error ends the sequence and is returned. Statements that already ran are not undone here;
 * a later call passes over what they made and carries on.
 */
#include "store/schema.h"

#include <string>

namespace qs::store::schema {

namespace {

// The primary key on id is what the upsert's ON CONFLICT(id) relies on, here and in the other
// record tables. The theme default applies only to inserts that leave the column out, and the
// upsert names every column.
constexpr const char* kProjects =
    "CREATE TABLE IF NOT EXISTS projects ("
    "id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, theme TEXT DEFAULT 'light')";

// Deleting a project removes its scenes, and through them their snapshots, as long as foreign keys
// are switched on for the connection.
constexpr const char* kScenes =
    "CREATE TABLE IF NOT EXISTS scenes ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, title TEXT NOT NULL, content TEXT DEFAULT '', "
    "word_count INTEGER DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)";

// aliases is absent from this text because the ALTER below adds it, on a new database as well as
// on an older one.
constexpr const char* kCodexEntries =
    "CREATE TABLE IF NOT EXISTS codex_entries ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, entry_type TEXT NOT NULL, title TEXT NOT NULL, "
    "description TEXT DEFAULT '', created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)";

// Older databases lack the column; on every later opening SQLite refuses the
// ALTER because the column exists, and that refusal is expected.
constexpr const char* kCodexAliases = "ALTER TABLE codex_entries ADD COLUMN aliases TEXT DEFAULT '[]'";

// IF NOT EXISTS looks at the table's name only, so editing a column here does not change a
// database that already has the table; that takes an ALTER, as for aliases. act_id in chapters,
// and source and target in canvas_edges, carry no foreign key, so the database leaves them
// unchanged when an act or node is deleted.
constexpr const char* kTablesAfterAliases[] = {
    "CREATE TABLE IF NOT EXISTS writing_stats ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, session_date TEXT NOT NULL, "
    "words_written INTEGER DEFAULT 0, duration_minutes INTEGER DEFAULT 0, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS chapters ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, title TEXT NOT NULL, ord INTEGER NOT NULL DEFAULT 0, "
    "notes TEXT DEFAULT '', word_target INTEGER, act_id TEXT, created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS acts ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, label TEXT NOT NULL, ord INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS canvas_nodes ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, node_type TEXT NOT NULL DEFAULT 'idea', "
    "position_x REAL NOT NULL DEFAULT 0, position_y REAL NOT NULL DEFAULT 0, "
    "data_json TEXT NOT NULL DEFAULT '{}', created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS canvas_edges ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, source TEXT NOT NULL, target TEXT NOT NULL, "
    "label TEXT DEFAULT '', edge_type TEXT DEFAULT 'default', created_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS codex_custom_types ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, label TEXT NOT NULL, created_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS writing_plans ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, title TEXT NOT NULL, "
    "target_words INTEGER NOT NULL DEFAULT 0, target_date TEXT NOT NULL, created_at TEXT NOT NULL, "
    "updated_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS appointments ("
    "id TEXT PRIMARY KEY, project_id TEXT NOT NULL, title TEXT NOT NULL, date TEXT NOT NULL, "
    "note TEXT DEFAULT '', created_at TEXT NOT NULL, "
    "FOREIGN KEY(project_id) REFERENCES projects(id) ON DELETE CASCADE)",

    "CREATE TABLE IF NOT EXISTS scene_snapshots ("
    "id TEXT PRIMARY KEY, scene_id TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', "
    "word_count INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, "
    "FOREIGN KEY(scene_id) REFERENCES scenes(id) ON DELETE CASCADE)",
};

// These are the foreign key columns, which SQLite does not index by itself. Cascading deletes find
// child rows through them, and the load statements that have a WHERE clause filter on them.
constexpr const char* kIndexes =
    "CREATE INDEX IF NOT EXISTS idx_scenes_project ON scenes(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_codex_project ON codex_entries(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_stats_project ON writing_stats(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_chapters_project ON chapters(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_acts_project ON acts(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_canvas_nodes_project ON canvas_nodes(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_canvas_edges_project ON canvas_edges(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_cct_project ON codex_custom_types(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_plans_project ON writing_plans(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_appointments_project ON appointments(project_id);"
    "CREATE INDEX IF NOT EXISTS idx_snapshots_scene ON scene_snapshots(scene_id);";

// No column is unique, so the table itself would accept several rows; keeping it to one is left to
// the seed statement. applied_at is filled in by SQLite, in UTC.
constexpr const char* kSchemaVersion =
    "CREATE TABLE IF NOT EXISTS _schema_version ("
    "version INTEGER NOT NULL, applied_at TEXT NOT NULL DEFAULT (datetime('now')))";

// On an empty table the SELECT yields one row and version 1 is inserted. Once any row exists it
// yields none, so a repeated run adds nothing and a different version number is left alone.
constexpr const char* kSeedVersion =
    "INSERT OR IGNORE INTO _schema_version (version) "
    "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM _schema_version)";

// Prepares each statement only when its turn comes, so it is compiled against the tables that
// earlier ones created. A failure to prepare and a failure to run reach the caller the same way.
Result<void> run_one(sql::Connection& connection, const char* statement) {
    auto prepared = connection.prepare(statement);
    if (!prepared) return fail(prepared.error());
    return prepared.value().run();
}

}  // namespace

Result<void> create(sql::Connection& connection) {
    // codex_entries has to exist before the ALTER that follows; otherwise the column would not be
    // added, and the ignored result would hide that.
    for (const char* statement : {kProjects, kScenes, kCodexEntries})
        if (auto created = run_one(connection, statement); !created) return created;
    (void)run_one(connection, kCodexAliases);
    for (const char* statement : kTablesAfterAliases)
        if (auto created = run_one(connection, statement); !created) return created;
    // Comes after all the tables, because CREATE INDEX fails on a table that does not exist.
    if (auto indexed = connection.execute_batch(kIndexes); !indexed) return indexed;
    if (auto created = run_one(connection, kSchemaVersion); !created) return created;
    // Seeding comes last, so a new database gets its version row only after its tables and indexes
    // were created.
    return run_one(connection, kSeedVersion);
}

}  // namespace qs::store::schema
