#include "commands/bodies.h"

#include <string_view>

#include "platform/data_dir.h"
#include "store/json_text.h"
#include "store/secure_store.h"

namespace qs::commands {

namespace {

// The Unicode White_Space set; U+200B and U+FEFF are deliberately not in it.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

namespace detail {

// Blank when nothing is left after trimming white space from both ends, that
// is, when every code point is white space. Text that is not valid UTF-8 is
// never blank (its odd bytes count as content).
bool is_blank(std::string_view text) {
    if (!json_text::is_utf8(text)) return false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        }
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!is_white_space(code)) return false;
        i += length;
    }
    return true;
}

Answer answer_of(const Result<void>& done, const char* prefix) {
    if (!done) return fail(prefix + done.error());
    return std::string("null");
}

Answer answer_of(const Result<std::int64_t>& version, const char* prefix) {
    if (!version) return fail(prefix + version.error());
    return std::to_string(version.value());
}

Answer answer_of(const Result<store::GlobalStats>& stats, const char* prefix) {
    if (!stats) return fail(prefix + stats.error());
    return store::to_json_text(stats.value());
}

// The export is answered as a string holding its JSON text.
Answer answer_of(const Result<std::string>& exported, const char* prefix) {
    if (!exported) return fail(prefix + exported.error());
    return json_text::quote(exported.value());
}

}  // namespace detail

// ---- opening ----------------------------------------------------------------------

Answer init_db(const std::filesystem::path& data_dir, store::DatabaseManager& db) {
    if (data_dir.empty()) return fail("Failed to resolve app data dir: no application data directory is known");
    if (auto made = platform::make_data_dir(data_dir); !made) return fail(made.error());
    const std::filesystem::path path = data_dir / "quillstead.db";
    if (!json_text::is_utf8(path.native())) return fail("Invalid DB path");
    if (auto opened = db.open_database(path.native()); !opened)
        return fail("Failed to initialize database: " + opened.error());
    return std::string("null");
}

// ---- secure values ----------------------------------------------------------------------------------

Answer store_secure_value(const std::string& key, const std::string& value) {
    if (auto stored = store::secure::store(key, value); !stored) return fail(stored.error());
    return std::string("null");
}

Answer get_secure_value(const std::string& key) {
    auto found = store::secure::lookup(key);
    if (!found) return fail(found.error());
    if (!found.value()) return std::string("null");
    return json_text::quote(*found.value());
}

Answer delete_secure_value(const std::string& key) {
    if (auto removed = store::secure::remove(key); !removed) return fail(removed.error());
    return std::string("null");
}

}  // namespace qs::commands
