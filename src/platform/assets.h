#pragma once
// The front end's built files, carried inside the executable: each one
// Brotli-compressed under its URL path, plus the policy hash of every script.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

struct Asset {
    std::string_view path;       // "/index.html", "/assets/index-3f2a.js", ...
    std::string_view mime;
    const unsigned char* brotli; // compressed bytes
    std::size_t brotli_size;
    std::size_t size;            // decompressed size
};

struct AssetTable {
    std::span<const Asset> files;
    std::span<const std::string_view> script_hashes;  // "sha256-<base64>"

    const Asset* find(std::string_view path) const;
};

// Maps a request path to a table entry: "/" serves index.html; the query and
// fragment are ignored; nothing outside the table is ever looked up.
const Asset* resolve_asset(const AssetTable& table, std::string_view request_path);

// The decompressed bytes of an entry, or nothing if the entry is damaged.
std::optional<std::string> decompress(const Asset& asset);

}  // namespace qs::platform
