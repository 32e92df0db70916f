/*
 * Parses minisign public keys and signatures and verifies data against them with libsodium. Text
 * is first brought to its plain multi-line form, split into lines, and its Base64 fields are
 * checked for exact size before being cut into fixed arrays. Both verify and verify_file settle
 * which message was signed, the data itself or its BLAKE2b hash, and hand it to check, which tests
 * the key id, the main signature and then the signature over the trusted comment.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace qs::update {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready() {
    // sodium_init answers 0 at first, 1 when already initialised and -1 on failure, so both
    // non-negative values count as ready. The static runs it once, even with concurrent callers.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string_view trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Strict Base64 (the original alphabet, with padding): anything else is refused.
Result<std::vector<unsigned char>> decode_base64(std::string_view text) {
    if (!sodium_ready()) return fail("libsodium could not be initialised");
    // Four characters give at most three bytes; the extra 3 leave room for an incomplete last
    // group. The 56 characters of a key line reserve 45 bytes and fill 42.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium may stop at a foreign character and still report success, so
    // the end must also be compared with the end of the text.
    if (text.empty() || sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return fail("not Base64");
    bytes.resize(length);
    return bytes;
}

// The views point into the caller's text, which must outlive them. Trailing blank lines are
// dropped but inner ones count, so "a\r\nb\n\n" gives two lines, "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
    return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The text itself when it holds minisign's comment line, else its Base64 decoding.
Result<std::string> minisign_text(std::string_view text) {
    text = trim(text);
    if (starts_with(text, kUntrusted)) return std::string(text);
    auto decoded = decode_base64(text);
    if (!decoded) return Error{decoded.error()};
    return std::string(decoded.value().begin(), decoded.value().end());
}

Result<PublicKey> key_from_line(std::string_view line) {
    auto bytes = decode_base64(trim(line));
    // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the Ed25519 key. Checking
    // the size first keeps the fixed offsets below within bounds.
    if (!bytes || bytes.value().size() != 42) return fail("the public key is malformed");
    const auto& b = bytes.value();
    if (b[0] != 'E' || b[1] != 'd') return fail("the public key is not an Ed25519 minisign key");
    PublicKey key;
    std::copy_n(b.begin() + 2, 8, key.key_id.begin());
    std::copy_n(b.begin() + 10, 32, key.key.begin());
    return key;
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view text) {
    text = trim(text);
    if (text.empty()) return fail("no public key is configured");
    // The key line alone: 56 characters of Base64.
    if (!starts_with(text, kUntrusted) && text.size() == 56) return key_from_line(text);
    // Base64 of the complete two-line text is always longer than 56 characters, so the lengths
    // cannot confuse it with a bare key line.
    auto whole = minisign_text(text);
    if (!whole) return fail("the public key is malformed");
    // The lines are views into whole, which therefore has to stay alive until the key has been
    // read.
    auto lines = lines_of(whole.value());
    if (lines.size() != 2 || !starts_with(lines[0], kUntrusted)) return fail("the public key is malformed");
    return key_from_line(lines[1]);
}

Result<Signature> parse_signature(std::string_view text) {
    auto whole = minisign_text(text);
    if (!whole) return fail("the update's signature is malformed");
    auto lines = lines_of(whole.value());
    // The four lines are the untrusted comment, the main signature, the trusted comment and the
    // global signature, in that order.
    if (lines.size() != 4 || !starts_with(lines[0], kUntrusted) || !starts_with(lines[2], kTrusted))
        return fail("the update's signature is malformed");
    auto main = decode_base64(trim(lines[1]));
    auto global = decode_base64(trim(lines[3]));
    // The main field holds 2 algorithm bytes, 8 of key id and 64 of signature, 74 in all; the
    // global signature is a bare 64 bytes.
    if (!main || main.value().size() != 74 || !global || global.value().size() != 64)
        return fail("the update's signature is malformed");
    const auto& m = main.value();
    Signature signature;
    if (m[0] == 'E' && m[1] == 'D')
        signature.prehashed = true;
    else if (m[0] == 'E' && m[1] == 'd')
        signature.prehashed = false;
    else
        return fail("the update's signature uses an unknown algorithm");
    std::copy_n(m.begin() + 2, 8, signature.key_id.begin());
    std::copy_n(m.begin() + 10, 64, signature.signature.begin());
    // Kept byte for byte after the prefix, without trimming, because the global signature covers
    // these exact bytes.
    signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    std::copy_n(global.value().begin(), 64, signature.global_signature.begin());
    return signature;
}

namespace {

Result<void> check(const PublicKey& key, const Signature& signature, const unsigned char* message,
                   std::size_t length) {
    if (!sodium_ready()) return fail("libsodium could not be initialised");
    // Compared first so that a signature from another key gets its own message instead of looking
    // like a damaged package.
    if (signature.key_id != key.key_id) return fail(kWrongKey);
    if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) != 0)
        return fail(kBadSignature);
    // The trusted comment is signed with the signature, so it cannot be swapped.
    std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
    // The signed message is the 64 signature bytes followed directly by the comment: a comment of
    // 20 bytes gives 84 bytes to verify.
    global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                    key.key.data()) != 0)
        return fail(kBadSignature);
    return {};
}

}  // namespace

Result<void> verify(const PublicKey& key, const Signature& signature, std::string_view bytes) {
    if (!sodium_ready()) return fail("libsodium could not be initialised");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!signature.prehashed) return check(key, signature, data, bytes.size());
    // The 64-byte output size selects BLAKE2b-512. The size is part of the hash's parameters, so a
    // shorter one would give a different hash, not a prefix of this one.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data, bytes.size(), nullptr, 0);
    return check(key, signature, hash.data(), hash.size());
}

Result<void> verify_file(const PublicKey& key, const Signature& signature, const std::filesystem::path& file) {
    if (!sodium_ready()) return fail("libsodium could not be initialised");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("the downloaded update could not be read");
    if (!signature.prehashed) {
        // Ed25519 verification takes the message in one piece, so without prehashing the whole
        // file has to be held in memory.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return fail("the downloaded update could not be read");
        return verify(key, signature, bytes);
    }
    crypto_generichash_state state;
    // No key is used, and the output length must match the one given to the final call, so that
    // the result equals the one-shot hash in verify.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually falls short and sets the stream's fail state, yet its bytes still
        // count: a file of 70000 bytes arrives as 65536 and then 4464.
        auto got = in.gcount();
        if (got > 0)
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                      static_cast<unsigned long long>(got));
    }
    // The loop ends on end of file and on a read error alike; this tells them apart, so a partly
    // read file is not judged by its signature.
    if (in.bad()) return fail("the downloaded update could not be read");
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash_final(&state, hash.data(), hash.size());
    return check(key, signature, hash.data(), hash.size());
}

}  // namespace qs::update
