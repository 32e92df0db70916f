// The file service stays inside its scope, whatever path a page sends.
#include <gtest/gtest.h>

#include <fstream>

#include "headless_app.h"

namespace {

using nlohmann::json;
using qs::testing::error;
using qs::testing::HeadlessApp;
using qs::testing::ok;

TEST(FileService, MainWindowWorksInsideTheDataDirectory) {
    HeadlessApp app;
    // Relative paths start at the data directory. The folder is made first because the next call
    // writes into it.
    EXPECT_EQ(app.service("main", "fs", "mkdir", {{"path", "backups"}}), ok(nullptr));
    EXPECT_EQ(app.service("main", "fs", "write_text_file", {{"path", "backups/a.json"}, {"contents", "{\"x\":1}"}}),
              ok(nullptr));
    EXPECT_EQ(app.service("main", "fs", "read_text_file", {{"path", "backups/a.json"}}), ok("{\"x\":1}"));
    auto absolute = (app.data_dir / "backups" / "a.json").string();
    // An absolute path is accepted as long as it lies inside the data directory.
    EXPECT_EQ(app.service("main", "fs", "exists", {{"path", absolute}}), ok(true));
    auto listing = app.service("main", "fs", "read_dir", {{"path", "backups"}});
    ASSERT_TRUE(listing["ok"]);
    EXPECT_EQ(listing["value"][0]["name"], "a.json");
    EXPECT_EQ(app.service("main", "fs", "write_file", {{"path", "b.bin"}, {"base64", "AAEC"}}), ok(nullptr));
    // Four base64 characters without padding stand for three bytes. The size is taken from the
    // disk, so text stored undecoded would show as 4.
    EXPECT_EQ(std::filesystem::file_size(app.data_dir / "b.bin"), 3u);
    // Bytes come back as they were written, NUL and high bytes included.
    EXPECT_EQ(app.service("main", "fs", "write_file", {{"path", "c.bin"}, {"base64", "AP8Q/w=="}}), ok(nullptr));
    EXPECT_EQ(app.service("main", "fs", "read_file", {{"path", "c.bin"}}), ok("AP8Q/w=="));
    EXPECT_FALSE(app.service("main", "fs", "read_file", {{"path", "missing.bin"}})["ok"]);
    // The folder still holds a.json, so the removal is asked for with recursive set.
    EXPECT_EQ(app.service("main", "fs", "remove", {{"path", "backups"}, {"recursive", true}}), ok(nullptr));
    // A missing path is a normal answer of false here, while reading a missing file above is an
    // error.
    EXPECT_EQ(app.service("main", "fs", "exists", {{"path", "backups"}}), ok(false));
}

TEST(FileService, PathsLeavingTheScopeAreRefused) {
    HeadlessApp app;
    auto outside = qs::testing::fresh_directory("qs-outside");
    {
        // The file really exists, so a read through the link or by its absolute path cannot fail
        // merely for being absent. The block closes the stream, which puts the text on disk before
        // the reads.
        std::ofstream(outside / "secret.txt") << "no";
    }
    // "link/secret.txt" has no ".." and looks as if it were inside the data directory; it is
    // refused only if the link is followed before the scope is checked.
    std::filesystem::create_directory_symlink(outside, app.data_dir / "link");
    for (const std::string& path : std::vector<std::string>{"../x", "a/../../x", (outside / "secret.txt").string(), "/etc/passwd",
                                   "link/secret.txt", ""}) {
        auto read = app.service("main", "fs", "read_text_file", {{"path", path}});
        EXPECT_FALSE(read["ok"]) << path;
        EXPECT_FALSE(app.service("main", "fs", "read_file", {{"path", path}})["ok"]) << path;
        auto write = app.service("main", "fs", "write_text_file", {{"path", path}, {"contents", "x"}});
        EXPECT_FALSE(write["ok"]) << path;
    }
    // The data directory itself may not be removed, even by the main window, though things inside
    // it may.
    EXPECT_FALSE(app.service("main", "fs", "remove", {{"path", app.data_dir.string()}, {"recursive", true}})["ok"]);
    EXPECT_TRUE(std::filesystem::exists(app.data_dir));
    std::filesystem::remove_all(outside);
}

TEST(FileService, DetachedWindowsReachOnlyTheSettingsFile) {
    HeadlessApp app;
    // The window's label sets its reach: the same service lets "main" write other files in this
    // directory.
    app.add_window("detached-canvas");
    EXPECT_EQ(app.service("detached-canvas", "fs", "write_text_file",
                          {{"path", "app-settings.json"}, {"contents", "{}"}}),
              ok(nullptr));
    EXPECT_EQ(app.service("detached-canvas", "fs", "read_text_file", {{"path", "app-settings.json"}}), ok("{}"));
    EXPECT_FALSE(app.service("detached-canvas", "fs", "write_text_file",
                             {{"path", "quillstead.db"}, {"contents", "x"}})["ok"]);
    EXPECT_FALSE(app.service("detached-canvas", "fs", "read_text_file", {{"path", "backups/a.json"}})["ok"]);
}

TEST(FileService, WritesOutsideNeedTheWritersChoice) {
    HeadlessApp app;
    auto home = qs::testing::fresh_directory("qs-home");
    auto target = (home / "Novel.txt").string();
    // The same write is tried before and after the permission, so the change in the answer comes
    // from allow_write_target alone.
    EXPECT_FALSE(app.service("main", "fs", "write_text_file", {{"path", target}, {"contents", "x"}})["ok"]);
    // The permission is given on the application object and not through the file service, and it
    // names this one path.
    app.app->allow_write_target(target);
    EXPECT_EQ(app.service("main", "fs", "write_text_file", {{"path", target}, {"contents", "Chapter 1"}}),
              ok(nullptr));
    // Reading it back is still outside the data directory.
    EXPECT_FALSE(app.service("main", "fs", "read_text_file", {{"path", target}})["ok"]);
    std::filesystem::remove_all(home);
}

}  // namespace
