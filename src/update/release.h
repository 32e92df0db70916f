#pragma once
// What the update server says about the newest release, and how versions
// compare. The server answers 204 when it has nothing newer, or a JSON
// object: {"version", "notes", "pub_date", "url", "signature", "size"}, where
// `signature` is the package's minisign signature (the file's text or its
// Base64) and `size` its length in bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qs::update {

struct Release {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature;
    std::uint64_t size = 0;
};

// The largest package the program will take.
inline constexpr std::uint64_t kMaxPackageSize = 1ull << 30;

Result<Release> parse_release(std::string_view json_text);

// -1, 0 or 1; "1.2.10" > "1.2.9", and a pre-release ("1.3.0-beta") comes
// before its release. Nothing when either is not a version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

// Packages come over HTTPS; plain HTTP only from this machine (stand-in servers).
bool is_allowed_download_url(std::string_view url);

}  // namespace qs::update
