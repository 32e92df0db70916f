/*
 * Reads the update server's JSON description into a Release, and provides the version ordering and
 * the download address rule. parse_release copies the fields first and then validates them, so a
 * Release it returns has a parsable version, an allowed address, a non-empty signature and a size
 * within the limit. The signature's content is not examined here.
 */
#include "update/release.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

namespace qs::update {

namespace {

std::string text_field(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // A missing field and one of another type both read as empty. For version, url and signature
    // that leads to a refusal in parse_release; notes and pub_date may stay empty.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct ParsedVersion {
    std::vector<std::uint64_t> numbers;
    std::string pre_release;
};

std::optional<ParsedVersion> parse_version(std::string_view text) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    // Build metadata goes before the dash is sought, so "1.0+a-b" is plain 1.0 without a
    // pre-release. "v1.2.0-beta.1+45" becomes the numbers 1, 2, 0 and the pre-release "beta.1".
    auto plus = text.find('+');
    if (plus != std::string_view::npos) text = text.substr(0, plus);
    ParsedVersion parsed;
    auto dash = text.find('-');
    if (dash != std::string_view::npos) {
        parsed.pre_release = std::string(text.substr(dash + 1));
        if (parsed.pre_release.empty()) return std::nullopt;
        text = text.substr(0, dash);
    }
    while (true) {
        auto dot = text.find('.');
        auto part = text.substr(0, dot);
        std::uint64_t number = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // The whole part must be digits that fit 64 bits. Empty parts are refused, which rules out
        // "", "1..2" and "1.2.".
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        parsed.numbers.push_back(number);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parsed;
}

bool is_loopback_host(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

Result<Release> parse_release(std::string_view json_text) {
    // With exceptions off, broken JSON comes back as a discarded value, which the next line turns
    // into an error.
    auto value = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) return fail("the update server's answer is not readable");
    Release release;
    release.version = text_field(value, "version");
    release.notes = text_field(value, "notes");
    release.pub_date = text_field(value, "pub_date");
    release.url = text_field(value, "url");
    release.signature = text_field(value, "signature");
    auto size = value.find("size");
    // Negative, fractional and quoted sizes are not unsigned numbers and are not copied.
    if (size != value.end() && size->is_number_unsigned()) release.size = size->get<std::uint64_t>();
    if (!parse_version(release.version)) return fail("the update server named no valid version");
    if (!is_allowed_download_url(release.url)) return fail("the update server gave no secure download address");
    if (release.signature.empty()) return fail("the update has no signature, so it cannot be installed");
    if (release.size == 0 || release.size > kMaxPackageSize) return fail("the update server gave no valid package size");
    return release;
}

std::optional<int> compare_versions(std::string_view a, std::string_view b) {
    auto left = parse_version(a);
    auto right = parse_version(b);
    if (!left || !right) return std::nullopt;
    auto count = std::max(left->numbers.size(), right->numbers.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Missing numbers count as 0, so 1.2 equals 1.2.0 and is lower than 1.2.1.
        auto l = i < left->numbers.size() ? left->numbers[i] : 0;
        auto r = i < right->numbers.size() ? right->numbers[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    if (left->pre_release == right->pre_release) return 0;
    // With equal numbers, the version without a pre-release is the higher one: 1.0.0 comes after
    // 1.0.0-rc.
    if (left->pre_release.empty()) return 1;
    if (right->pre_release.empty()) return -1;
    return left->pre_release < right->pre_release ? -1 : 1;
}

bool is_allowed_download_url(std::string_view url) {
    if (url.substr(0, 8) == "https://") return url.size() > 8;
    if (url.substr(0, 7) != "http://") return false;
    auto rest = url.substr(7);
    auto end = rest.find_first_of("/?#");
    auto authority = rest.substr(0, end);
    // A user part is refused because it could pose as the host: in "localhost:1@other" the text
    // before the first colon is localhost, while the request would go to other.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    auto host = authority;
    // An IPv6 address contains colons itself, so it is cut after its bracket and not at the first
    // colon: "[::1]:8080" gives "[::1]". Without a closing bracket the text stays whole and
    // matches no loopback name.
    if (host.front() == '[') {
        auto close = host.find(']');
        host = close == std::string_view::npos ? host : host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty() && is_loopback_host(host);
}

}  // namespace qs::update
