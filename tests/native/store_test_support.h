/*
 * Gives store tests a private directory, a database opened in it, ready-made records, and a raw
 * SQLite connection for checking the file independently. OpenDatabase ties these together: SetUp
 * opens the manager on a new file, the test works through db, and TearDown examines the file
 * through a RawDb. The sample builders use matching default ids, such as project p1 and scene s1,
 * so records from different builders refer to each other without further arguments.
 */
#pragma once
// Shared pieces of the store tests: a fresh data directory per test, sample
// records, and a second raw connection to look at (or tamper with) the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/database_manager.h"
#include "store/records.h"

namespace qs::testing {

// Owns one directory from construction to destruction, when it is removed with its contents.
// Anything that uses files inside must be gone before then.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // must be a modifiable string, and path_ is taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qs-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the whole test program. A directory that cannot be removed is left behind quietly.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A plain connection to the database file, apart from the manager's own.
class RawDb {
public:
    // Without SQLITE_OPEN_CREATE a missing file is an error, so a test that looks in the wrong
    // place throws instead of examining a new, empty database.
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        // The manager may hold a lock on the same file, so a statement retries for up to five
        // seconds before it reports busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDb() { sqlite3_close_v2(db_); }

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The message belongs to SQLite and must be freed with sqlite3_free, so it is copied
            // before the throw.
            std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    }

    // Every row of a query, each column as text ("NULL" for NULL), joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        std::vector<std::string> out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                if (i) row += '|';
                const auto* text = sqlite3_column_text(stmt, i);
                // SQLite's pointer is good only until the next step or finalize, so the text is
                // copied into the row now.
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    // Answers the first row, with its columns still joined by "|" if there are several. No row at
    // all gives "<no rows>", which stays distinct from the "NULL" of a row holding a null.
    std::string scalar(const std::string& sql) {
        auto all = rows(sql);
        return all.empty() ? "<no rows>" : all.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// Expects the file to be sound: the integrity check answers "ok" and no row
// points at a missing parent.
inline void expect_database_sound(const std::filesystem::path& file) {
    RawDb raw(file);
    EXPECT_EQ(raw.rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(raw.rows("PRAGMA foreign_key_check"), std::vector<std::string>{});
}

// ---- sample records --------------------------------------------------------

inline store::Project project(std::string id = "p1", std::string title = "Book") {
    return {std::move(id), std::move(title), "A novel", "2024-01-01T00:00:00Z", "2024-01-02T00:00:00Z", "dark"};
}
inline store::Scene scene(std::string id = "s1", std::string project_id = "p1",
                          std::string created_at = "2024-01-01T10:00:00Z") {
    // The same time fills both the created and updated fields, so it is copied; moving it into the
    // first could leave the second empty.
    return {std::move(id), std::move(project_id), "Opening", "It was a dark night.", 5, created_at, created_at};
}
inline store::Chapter chapter(std::string id = "c1", std::string project_id = "p1", std::int64_t order = 0,
                              std::string created_at = "2024-01-01T00:00:00Z") {
    // The act id is the default of act(), so a default chapter belongs to the default act.
    return {std::move(id), std::move(project_id), "One", order, "notes", 3000, std::string("a1"), created_at,
            created_at};
}
inline store::Act act(std::string id = "a1", std::string project_id = "p1", std::int64_t order = 0) {
    return {std::move(id), std::move(project_id), "Act I", order, "2024-01-01T00:00:00Z"};
}
inline store::CodexEntry codex_entry(std::string id = "e1", std::string project_id = "p1") {
    return {std::move(id), std::move(project_id), "character", "Ada", "Heroine", R"(["A."])",
            "2024-01-01T00:00:00Z", "2024-01-01T00:00:00Z"};
}
inline store::CodexCustomType custom_type(std::string id = "t1", std::string project_id = "p1") {
    return {std::move(id), std::move(project_id), "Faction", "2024-01-01T00:00:00Z"};
}
inline store::CanvasNode node(std::string id = "n1", std::string project_id = "p1") {
    return {std::move(id), std::move(project_id), "idea", 12.5, -3.0, R"({"text":"x"})", "2024-01-01T00:00:00Z",
            "2024-01-01T00:00:00Z"};
}
// No defaults here, because an edge makes sense only between two nodes that the caller has chosen.
inline store::CanvasEdge edge(std::string id, std::string project_id, std::string source, std::string target) {
    return {std::move(id), std::move(project_id), std::move(source), std::move(target), "knows", "default",
            "2024-01-01T00:00:00Z"};
}
inline store::WritingPlan plan(std::string id = "w1", std::string project_id = "p1",
                               std::string target_date = "2024-06-01") {
    return {std::move(id), std::move(project_id), "Draft", 50000, std::move(target_date), "2024-01-01T00:00:00Z",
            "2024-01-01T00:00:00Z"};
}
inline store::Appointment appointment(std::string id = "m1", std::string project_id = "p1",
                                      std::string date = "2024-03-01") {
    return {std::move(id), std::move(project_id), "Editor call", std::move(date), "bring notes",
            "2024-01-01T00:00:00Z"};
}
inline store::SceneSnapshot snapshot(std::string id = "v1", std::string scene_id = "s1",
                                     std::string created_at = "2024-01-01T11:00:00Z") {
    return {std::move(id), std::move(scene_id), "Draft text", 2, std::move(created_at)};
}
inline store::WritingStats stats(std::string id = "st1", std::string project_id = "p1", std::uint64_t words = 500,
                                 std::uint64_t minutes = 30) {
    return {std::move(id), std::move(project_id), "2024-01-01", words, minutes};
}

// A manager opened on a fresh file in a fresh data directory.
class OpenDatabase : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs on an
    // unopened database.
    void SetUp() override { ASSERT_TRUE(db.open_database(file().string()).ok()); }
    // Runs before the members are destroyed, so the manager has not yet been destructed when the
    // second connection reads the file.
    void TearDown() override { expect_database_sound(file()); }
    std::filesystem::path file() const { return dir.path() / "quillstead.db"; }

    // Members are destroyed in reverse order, so dir must stay above db: the manager goes first
    // and the directory is removed after it.
    TempDir dir;
    store::DatabaseManager db;
};

}  // namespace qs::testing
