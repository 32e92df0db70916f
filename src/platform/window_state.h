#pragma once
// Remembers each window's size, position and maximised state across runs in
// `.window-state.json` in the data directory.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qs::platform {

struct WindowGeometry {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool has_position = false;
    bool maximized = false;
    bool fullscreen = false;
    bool decorated = true;
};

// Follows one window through its configure and state events. Only a normal
// window (neither maximised nor full screen) has its size and position
// taken, so a maximised window keeps the size it returns to when unmaximised.
class GeometryTracker {
public:
    // `start` is what the window is built with: its normal size and position,
    // and whether it starts maximised.
    explicit GeometryTracker(WindowGeometry start) : geometry_(start) {}

    // The window's size and position now, and its state at this moment: a
    // configure can reach us before the state change that caused it.
    void configured(int x, int y, int width, int height, bool maximized, bool fullscreen);
    void state_changed(bool maximized, bool fullscreen);

    const WindowGeometry& geometry() const { return geometry_; }

private:
    WindowGeometry geometry_;
};

// What a window is built with: the remembered geometry when there is one
// (its normal size, position and maximised state), else the configured size.
WindowGeometry starting_geometry(double width, double height, bool maximized,
                                 const std::optional<WindowGeometry>& remembered);

class WindowStateStore {
public:
    explicit WindowStateStore(std::filesystem::path file);

    std::optional<WindowGeometry> recall(const std::string& label) const;
    void remember(const std::string& label, const WindowGeometry& geometry);
    // Writes the file; called when a window goes and when the program ends.
    void save() const;

private:
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, WindowGeometry> windows_;
};

}  // namespace qs::platform
