// The application data directory: where it is, and a failure to make it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "headless_app.h"
#include "platform/data_dir.h"

namespace {

using qs::platform::application_data_dir;
using qs::platform::make_data_dir;

// GLib reads the XDG variables once per process: each case runs in one of its own.
TEST(DataDir, IsTheXdgUserDataDirectoryJoinedWithTheIdentifier) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from the start: the paths must be fixed ones.
    const std::filesystem::path home = "/nonexistent/qs-data-home";
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
            std::cerr << application_data_dir("com.quillstead.app").string();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^" + (home / "share" / "com.quillstead.app").string() + "$");
    EXPECT_EXIT(
        {
            unsetenv("XDG_DATA_HOME");
            setenv("HOME", home.c_str(), 1);
            std::cerr << application_data_dir("com.quillstead.app").string();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^" + (home / ".local" / "share" / "com.quillstead.app").string() + "$");
}

TEST(DataDir, IsMadeWithItsParentsOrTheFailureIsReported) {
    const auto root = qs::testing::fresh_directory("qs-data-make");
    const auto dir = root / "a" / "b" / "com.quillstead.app";
    ASSERT_TRUE(make_data_dir(dir).ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(make_data_dir(dir).ok()) << "an existing directory is no error";

    { std::ofstream(root / "plain-file") << "x"; }
    auto blocked = make_data_dir(root / "plain-file" / "com.quillstead.app");
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error(), "Failed to create app data dir: Not a directory");
    std::filesystem::remove_all(root);
}

}  // namespace
