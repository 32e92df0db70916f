/*
 * Remembers window geometry by label: a JSON file fills a map once at construction, lookups and
 * updates then work on that map under a mutex, and `save` writes it back whole. Changes since the
 * last `save` exist in memory only. The tracker takes no lock and holds the normal geometry of one
 * live window.
 */
#include "platform/window_state.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace qs::platform {

using nlohmann::json;

void GeometryTracker::configured(int x, int y, int width, int height, bool maximized, bool fullscreen) {
    state_changed(maximized, fullscreen);
    // The flags are stored first, so a maximised window's event still updates its state while the
    // normal size stays untouched.
    if (maximized || fullscreen || width <= 0 || height <= 0) return;
    geometry_.x = x;
    geometry_.y = y;
    geometry_.width = width;
    geometry_.height = height;
    geometry_.has_position = true;
}

void GeometryTracker::state_changed(bool maximized, bool fullscreen) {
    geometry_.maximized = maximized;
    geometry_.fullscreen = fullscreen;
}

WindowGeometry starting_geometry(double width, double height, bool maximized,
                                 const std::optional<WindowGeometry>& remembered) {
    // Remembered geometry wins as a whole, its `maximized` flag included. Otherwise `has_position`
    // stays false and x and y carry no meaning.
    if (remembered) return *remembered;
    WindowGeometry start;
    start.width = static_cast<int>(width);
    start.height = static_cast<int>(height);
    start.maximized = maximized;
    return start;
}

WindowStateStore::WindowStateStore(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) return;
    json root = json::parse(in, nullptr, false);
    // Malformed text does not throw here: the parse yields a discarded value, which is not an
    // object.
    if (!root.is_object()) return;  // unreadable memory is forgotten, never fatal
    for (const auto& [label, v] : root.items()) {
        if (!v.is_object()) continue;
        WindowGeometry g;
        g.width = v.value("width", 0);
        g.height = v.value("height", 0);
        g.x = v.value("x", 0);
        g.y = v.value("y", 0);
        // An entry with x but no y keeps its x, yet counts as having no position.
        g.has_position = v.contains("x") && v.contains("y");
        g.maximized = v.value("maximized", false);
        g.fullscreen = v.value("fullscreen", false);
        g.decorated = v.value("decorated", true);
        if (g.width > 0 && g.height > 0) windows_[label] = g;
    }
}

std::optional<WindowGeometry> WindowStateStore::recall(const std::string& label) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end()) return std::nullopt;
    return it->second;
}

void WindowStateStore::remember(const std::string& label, const WindowGeometry& geometry) {
    // An empty size is dropped, so the last usable entry for the label survives.
    if (geometry.width <= 0 || geometry.height <= 0) return;
    std::lock_guard lock(mutex_);
    windows_[label] = geometry;
}

void WindowStateStore::save() const {
    json root = json::object();
    {
        std::lock_guard lock(mutex_);
        for (const auto& [label, g] : windows_) {
            // Visibility is not restored: a window brought back hidden would be lost to the writer.
            root[label] = {{"width", g.width},         {"height", g.height},       {"x", g.x},
                           {"y", g.y},                 {"maximized", g.maximized}, {"fullscreen", g.fullscreen},
                           {"decorated", g.decorated}, {"visible", true}};
        }
    }
    auto temp = file_;
    temp += ".tmp";
    {
        // The stream must be closed, and so flushed, before the rename puts the new file in place
        // of the old.
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << root.dump(2);
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
}

}  // namespace qs::platform
