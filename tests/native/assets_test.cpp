// Serving from the embedded table: only its entries, "/" as index.html.
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include "platform/assets.h"

namespace {

using namespace qs::platform;

std::string brotli(const std::string& text) {
    // size goes in as the buffer's capacity and comes back as the compressed length, which the
    // resize below cuts the string to.
    size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
    std::string out(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

TEST(Assets, ResolvesOnlyTableEntries) {
    const std::string index = "<!doctype html>", script = "console.log(1)";
    // The assets point into these strings, so they must outlive the table.
    const std::string packed_index = brotli(index), packed_script = brotli(script);
    const Asset files[] = {
        {"/index.html", "text/html; charset=utf-8", reinterpret_cast<const unsigned char*>(packed_index.data()),
         packed_index.size(), index.size()},
        {"/assets/app.js", "text/javascript; charset=utf-8",
         reinterpret_cast<const unsigned char*>(packed_script.data()), packed_script.size(), script.size()},
    };
    AssetTable table{files, {}};
    struct Case {
        const char* path;
        const char* expected;  // null: not found
    };
    // A query or fragment is cut off before the lookup, and an empty path means the index. The
    // rest is taken literally: /assets/../index.html is not found although its target exists, a
    // missing leading slash is not added, and letter case counts.
    const Case cases[] = {
        {"/", "/index.html"},           {"", "/index.html"},           {"/index.html", "/index.html"},
        {"/?x=1", "/index.html"},       {"/assets/app.js#a", "/assets/app.js"}, {"/assets/../index.html", nullptr},
        {"/missing.js", nullptr},       {"assets/app.js", nullptr},    {"/ASSETS/app.js", nullptr},
        {"/etc/passwd", nullptr},
    };
    for (const auto& c : cases) {
        const Asset* found = resolve_asset(table, c.path);
        if (!c.expected)
            EXPECT_EQ(found, nullptr) << c.path;
        else
            ASSERT_TRUE(found && found->path == c.expected) << c.path;
    }
    EXPECT_EQ(decompress(files[1]), script);
    // size holds the unpacked length, 14 for this script. Claiming 15 over the same packed bytes
    // has to fail, so a declared length that does not match the content is refused.
    Asset damaged = files[1];
    damaged.size += 1;
    EXPECT_FALSE(decompress(damaged).has_value());
}

}  // namespace
