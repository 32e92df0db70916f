// Throughput of the store's hottest paths on a real file: repeated scene saves
// (the editor's autosave) and the export of a large project.
//   qs_store_bench [save-count]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/bodies.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace store = qs::store;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ids repeat after 300 calls: i = 0 and i = 300 both give scene-0, so the default 10000 saves
// touch 300 distinct ids. Starting the stamp's number at 100000 keeps it six digits long up to i =
// 899999, so stamps sort as text in call order.
store::Scene scene(int i, const std::string& project_id, const std::string& body) {
    const std::string stamp = "2024-01-01T00:00:" + std::to_string(100000 + i);
    // The word count is an estimate of six bytes a word: the 9000-byte body built in main gives
    // 1500.
    return {"scene-" + std::to_string(i % 300), project_id, "Scene " + std::to_string(i), body,
            static_cast<std::uint64_t>(body.size() / 6), stamp, stamp};
}

}  // namespace

int main(int argc, char** argv) {
    const int saves = argc > 1 ? std::atoi(argv[1]) : 10000;
    std::string dir_template = (std::filesystem::temp_directory_path() / "qs-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so the path must be read from
    // dir_template after this call, not before.
    if (mkdtemp(dir_template.data()) == nullptr) return 1;
    const std::filesystem::path dir = dir_template;

    store::DatabaseManager db;
    if (auto opened = qs::commands::init_db(dir, db); !opened) {
        std::fprintf(stderr, "init_db: %s\n", opened.error().c_str());
        return 1;
    }
    const store::Project project{"bench", "Bench", "", "2024-01-01", "2024-01-01", "dark"};
    qs::commands::save_project(project, db);

    // About 1,500 words, a typical scene.
    std::string body;
    while (body.size() < 9000) body += "The quick brown fox jumps over the lazy dog. ";

    auto start = Clock::now();
    // The timed span includes building a Scene, with its own copy of the body, on each pass. A
    // failed save ends the run, so failed calls never enter the printed rate.
    for (int i = 0; i < saves; ++i) {
        if (auto saved = qs::commands::save_scene(scene(i, project.id, body), db); !saved) {
            std::fprintf(stderr, "save_scene: %s\n", saved.error().c_str());
            return 1;
        }
    }
    const double save_seconds = seconds_since(start);
    std::printf("save_scene: %d calls in %.3f s = %.0f calls/s\n", saves, save_seconds, saves / save_seconds);

    // A 300-scene project with chapters, nodes and edges to export.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        qs::commands::save_chapter({"chapter-" + n, project.id, "Chapter " + n, i, "notes", 3000, std::nullopt,
                                    "2024-01-01", "2024-01-01"},
                                   db);
        // For i = 2 the node sits at (21, -6.5) and its data is {"sceneId":"scene-2"}, an id the
        // save loop has written once it has made at least three saves.
        qs::commands::upsert_canvas_node(
            {"node-" + n, project.id, "scene", i * 10.5, i * -3.25, R"({"sceneId":"scene-)" + n + R"("})",
             "2024-01-01", "2024-01-01"},
            db);
        // The edges form a ring: node-0 points to node-1, and node-299 back to node-0. Apart from
        // that last one, an edge is saved one pass before its target node.
        qs::commands::upsert_canvas_edge(
            {"edge-" + n, project.id, "node-" + n, "node-" + std::to_string((i + 1) % 300), "", "default",
             "2024-01-01"},
            db);
    }
    start = Clock::now();
    const auto exported = qs::commands::export_project_json(project.id, db);
    const double export_seconds = seconds_since(start);
    if (!exported) {
        std::fprintf(stderr, "export_project_json: %s\n", exported.error().c_str());
        return 1;
    }
    // The rate is the reciprocal of a single export, not an average over several.
    std::printf("export_project_json: 300-scene project, %zu bytes in %.3f s = %.1f calls/s\n",
                exported.value().size(), export_seconds, 1.0 / export_seconds);

    start = Clock::now();
    const auto loaded = qs::commands::load_scenes(project.id, db);
    std::printf("load_scenes: 300 scenes, %zu bytes in %.3f s\n", loaded.ok() ? loaded.value().size() : 0,
                seconds_since(start));

    // db is still in scope here; POSIX lets files be unlinked while they are open.
    std::filesystem::remove_all(dir);
    return 0;
}
