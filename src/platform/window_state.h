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
