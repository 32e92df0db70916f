// Window-state memory: what a window's configure and state events leave in
// `.window-state.json`, and what the next start builds the window with.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "headless_app.h"
#include "platform/window_state.h"

namespace {

using qs::platform::GeometryTracker;
using qs::platform::starting_geometry;
using qs::platform::WindowGeometry;
using qs::platform::WindowStateStore;

nlohmann::json saved_entry(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file);
    auto root = nlohmann::json::parse(in);
    return root.contains(label) ? root[label] : nlohmann::json();
}

// The main window starts maximised and is never unmaximised: its entry says
// so, with the normal size it was built with, and the next start restores both.
TEST(WindowState, AWindowMaximisedAllAlongIsRememberedWithItsNormalSize) {
    auto dir = qs::testing::fresh_directory("qs-window-state");
    const auto file = dir / ".window-state.json";
    {
        WindowStateStore states(file);
        GeometryTracker main(starting_geometry(1400, 900, true, states.recall("main")));
        // The configure for the maximised size may come before the state change.
        main.configured(0, 0, 1920, 1080, true, false);
        main.state_changed(true, false);
        main.configured(0, 0, 1920, 1080, true, false);
        states.remember("main", main.geometry());
        states.save();
    }
    const auto entry = saved_entry(file, "main");
    ASSERT_TRUE(entry.is_object()) << "no entry for a maximised main window";
    EXPECT_EQ(entry["maximized"], true);
    EXPECT_EQ(entry["width"], 1400);
    EXPECT_EQ(entry["height"], 900);

    WindowStateStore again(file);
    const WindowGeometry start = starting_geometry(800, 600, false, again.recall("main"));
    EXPECT_TRUE(start.maximized);
    EXPECT_EQ(start.width, 1400);
    EXPECT_EQ(start.height, 900);
    std::filesystem::remove_all(dir);
}

// Maximised, then back to normal and resized: the last normal size and
// position are kept while it is maximised again.
TEST(WindowState, TheLastNormalSizeSurvivesMaximising) {
    GeometryTracker window(starting_geometry(1100, 780, false, std::nullopt));
    window.configured(40, 30, 1000, 700, false, false);
    window.state_changed(true, false);
    window.configured(0, 0, 1920, 1080, true, false);
    EXPECT_EQ(window.geometry().width, 1000);
    EXPECT_EQ(window.geometry().height, 700);
    EXPECT_TRUE(window.geometry().maximized);
    window.state_changed(false, false);
    window.configured(50, 60, 1010, 710, false, false);
    window.state_changed(false, true);
    window.configured(0, 0, 1920, 1080, false, true);
    const auto& kept = window.geometry();
    EXPECT_EQ(std::tie(kept.x, kept.y, kept.width, kept.height), std::make_tuple(50, 60, 1010, 710));
    EXPECT_FALSE(kept.maximized);
    EXPECT_TRUE(kept.fullscreen);
    EXPECT_TRUE(kept.has_position);
}

TEST(WindowState, WithoutMemoryTheConfiguredSizeAndStateAreUsed) {
    const WindowGeometry start = starting_geometry(1400, 900, true, std::nullopt);
    EXPECT_EQ(std::tie(start.width, start.height), std::make_tuple(1400, 900));
    EXPECT_TRUE(start.maximized);
    EXPECT_FALSE(start.has_position);
}

}  // namespace
