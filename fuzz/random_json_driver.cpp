// A bounded stand-in for libFuzzer where clang is not at hand: random argument
// objects built from the record keys, fed to the same entry point.
//   qs_records_fuzz [iterations] [seed]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

// The C linkage must match the definition in records_fuzz.cpp, or the linker will not join the
// two.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using nlohmann::json;

// Holds both the argument names the commands look up and the field names inside records. Object
// keys come from this table alone, so a new argument or field is not exercised until it is added
// here.
const char* const kKeys[] = {
    "project", "scene", "entry", "stats", "chapter", "act", "node", "edge", "cct", "plan", "appt", "snap",
    "projectId", "sceneId", "chapterId", "actId", "nodeId", "edgeId", "id", "x", "y", "updatedAt",
    "project_id", "scene_id", "title", "description", "created_at", "updated_at", "theme", "content",
    "word_count", "entry_type", "aliases", "session_date", "words_written", "duration_minutes", "order",
    "notes", "word_target", "act_id", "label", "node_type", "position_x", "position_y", "data_json",
    "source", "target", "edge_type", "target_words", "target_date", "date", "note"};

// Draws come from one engine, so a seed fixes the whole sequence of inputs for a given build.
// Adding or reordering a draw changes what follows it under the same seed.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    json value(int depth) {
        // Beyond depth 3 the pick stops at case 6, which leaves scalars and text, so nesting ends:
        // value(3) may still hold an array, but its elements are value(4) and cannot nest further.
        switch (pick(depth > 3 ? 7 : 9)) {
            case 0: return nullptr;
            case 1: return pick(2) == 1;
            case 2: return static_cast<std::int64_t>(random_());
            case 3: return random_();  // full u64 range
            case 4: return std::uniform_real_distribution<double>(-1e20, 1e20)(random_);
            case 5: return small_int();
            case 6: return text();
            case 7: {
                json array = json::array();
                for (int i = pick(10); i > 0; --i) array.push_back(value(depth + 1));
                return array;
            }
            default: return object(depth + 1);
        }
    }

    json object(int depth) {
        json object = json::object();
        // Up to 11 assignments are made, but a key drawn twice overwrites its earlier value, so
        // the object may have fewer members.
        for (int i = pick(12); i > 0; --i) object[kKeys[pick(std::size(kKeys))]] = value(depth);
        return object;
    }

private:
    // Gives 0 to n - 1; n must not be zero.
    int pick(std::size_t n) { return static_cast<int>(random_() % n); }
    std::int64_t small_int() { return static_cast<std::int64_t>(pick(2001)) - 1000; }

    std::string text() {
        // U+3000 and U+00A0 are Unicode white space and U+200B is not, so the blank checks meet
        // both sides. The pieces must stay valid UTF-8, because dump() in main throws on anything
        // else.
        static const char* const kPieces[] = {"", " ", "\t", "\u3000", "\u200B", "\u00A0", "p1", "s1", "n1", "a",
                                              "\"", "\\", "\n", "{}", "[]", "\u00e9", "\U0001F642", "'; DROP TABLE x;--"};
        std::string out;
        // Counting down to zero inclusive joins one to four pieces; the result can still be empty
        // when the empty piece is drawn.
        for (int i = pick(4); i >= 0; --i) out += kPieces[pick(std::size(kPieces))];
        return out;
    }

    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    Generator generate(seed);
    for (long i = 0; i < iterations; ++i) {
        // Mostly well-aimed argument objects, sometimes any value at all.
        const json input = (i % 8 == 0) ? generate.value(0) : generate.object(0);
        const std::string text = input.dump();
        // A broken rule aborts the process inside this call, so the closing line is printed only
        // after the last input has passed.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    std::printf("records fuzz driver: %ld inputs, seed %llu, no crash\n", iterations,
                static_cast<unsigned long long>(seed));
    return 0;
}
