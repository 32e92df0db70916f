// The write cost of the desktop store's file layout: the same writes against a
// store laid out as before (no auto_vacuum) and as now (INCREMENTAL, its free
// pages given back in background steps), each with the program's background
// upkeep running at the program's pace, in alternating rounds of one run with
// a writer's pauses between them. Prints the writes' cost in each layout, the
// ratio (now / before, round against round; the change must not slow writes:
// target within noise of 1.0), and the store's size against its data after
// the rounds and a clean stop.
//   qs_local_store_bench [rounds]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checkpointer.h"
#include "local_store.h"
#include "store_file.h"
#include "store_file_probe.h"

namespace {

namespace fs = std::filesystem;
using qs::testing::size_or_zero;
using namespace qs::localstore;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kProgramPace{500};
// Longer than two beats of the upkeep, so it meets a pause in every round.
constexpr std::chrono::milliseconds kPause{1100};

struct Layout {
    const char* name;
    fs::path dir;
    std::unique_ptr<LocalStore> store;
    std::optional<Checkpointer> upkeep;
    std::vector<double> write_micros;
};

// The store as it was made before free pages could be given back.
void make_old_layout(const fs::path& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE items (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

void open_layout(Layout& layout) {
    auto opened = LocalStore::open(store_path(layout.dir), {.max_page_count = std::nullopt, .checkpoints_elsewhere = true});
    if (!opened) {
        std::fprintf(stderr, "open %s: %s\n", layout.name, opened.error().message.c_str());
        std::exit(1);
    }
    layout.store = std::move(opened.value());
    layout.upkeep.emplace(store_path(layout.dir), kProgramPace);
}

Text text_of(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

// One round of a page's writes: small domain saves, large values written,
// rewritten larger and smaller, and removed, as a writer's session does.
void round_of_writes(Layout& layout, int round) {
    auto timed = [&](auto&& write) {
        auto start = Clock::now();
        write();
        layout.write_micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    };
    for (int i = 0; i < 200; ++i) {
        Text value = text_of("{\"scene\":" + std::to_string(i) + ",\"round\":" + std::to_string(round) + "}");
        value.resize(1024, u' ');
        timed([&] { layout.store->set(text_of("quillstead:small:" + std::to_string(i)), value); });
    }
    for (int i = 0; i < 24; ++i) {
        const std::size_t size = (i + round) % 3 == 0 ? 64 * 1024 : 256 * 1024;
        Text value(size, char16_t(u'a' + (i + round) % 26));
        if (i % 5 == 0) value[0] = u'\u0413';  // some values are not ASCII
        timed([&] { layout.store->set(text_of("quillstead:big:" + std::to_string(i)), value); });
    }
    for (int i = 0; i < 24; i += 3) timed([&] { layout.store->remove(text_of("quillstead:big:" + std::to_string(i))); });
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, std::size_t(q * values.size()))];
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / values.size();
}

// Bytes of keys and values as the store keeps them.
std::uintmax_t data_bytes(const fs::path& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    std::uintmax_t bytes = 0;
    if (sqlite3_prepare_v2(raw, "SELECT SUM(LENGTH(CAST(key AS BLOB)) + LENGTH(CAST(value AS BLOB))) FROM items", -1,
                           &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        bytes = static_cast<std::uintmax_t>(sqlite3_column_int64(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(raw);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 16;
    std::string dir_template = (fs::temp_directory_path() / "qs-local-store-bench-XXXXXX").string();
    if (mkdtemp(dir_template.data()) == nullptr) return 1;
    const fs::path root = dir_template;

    Layout before{"before (auto_vacuum none)", root / "before", nullptr, std::nullopt, {}};
    Layout now{"now (incremental, reclaimed)", root / "now", nullptr, std::nullopt, {}};
    fs::create_directories(before.dir);
    fs::create_directories(now.dir);
    make_old_layout(store_path(before.dir));
    if (!prepare_store(store_path(now.dir))) return 1;
    open_layout(before);
    open_layout(now);

    // Alternating, so neither layout always meets a busier machine; each
    // round is followed by a pause like a writer's, in which the upkeep
    // reclaims what the round freed. A round's cost is set against the other
    // layout's round beside it, so a slow spell of the machine costs both.
    std::vector<double> paired;
    for (int round = 0; round < rounds; ++round) {
        Layout& first = round % 2 ? now : before;
        Layout& second = round % 2 ? before : now;
        const std::size_t before_mark = before.write_micros.size(), now_mark = now.write_micros.size();
        round_of_writes(first, round);
        std::this_thread::sleep_for(kPause);
        round_of_writes(second, round);
        std::this_thread::sleep_for(kPause);
        const auto total = [](const Layout& layout, std::size_t from) {
            double sum = 0;
            for (std::size_t i = from; i < layout.write_micros.size(); ++i) sum += layout.write_micros[i];
            return sum;
        };
        paired.push_back(total(now, now_mark) / total(before, before_mark));
    }

    std::printf("local store write cost, %d rounds of %zu writes per layout\n", rounds,
                before.write_micros.size() / rounds);
    for (Layout* layout : {&before, &now})
        std::printf("  %-30s mean %8.1f us  median %7.1f us  p95 %8.1f us\n", layout->name, mean(layout->write_micros),
                    median(layout->write_micros), quantile(layout->write_micros, 0.95));
    std::printf("write cost now / before, round against round: median %.2f (target: within noise of 1.0); "
                "of all writes: median %.2f, p95 %.2f\n",
                median(paired), median(now.write_micros) / median(before.write_micros),
                quantile(now.write_micros, 0.95) / quantile(before.write_micros, 0.95));

    // A clean stop: pages gone, then the program's upkeep stops.
    for (Layout* layout : {&before, &now}) {
        layout->store.reset();
        layout->upkeep.reset();
        const auto path = store_path(layout->dir);
        const auto data = data_bytes(path);
        std::printf("  %-30s store %6.1f MB, data %6.1f MB: %.2fx its data; WAL %llu KB\n", layout->name,
                    size_or_zero(path) / 1048576.0, data / 1048576.0, double(size_or_zero(path)) / double(data),
                    static_cast<unsigned long long>(size_or_zero(fs::path(path.string() + "-wal")) / 1024));
    }
    std::printf("(store against its data: target <= 1.5x; WAL after a clean stop: target <= 1 MB)\n");
    fs::remove_all(root);
    return 0;
}
