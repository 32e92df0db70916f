#pragma once
// Minisign signatures (Ed25519), checked with libsodium. Update packages are
// signed this way; nothing downloaded is installed until its signature holds
// against the public key the program was built with.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qs::update {

using KeyId = std::array<unsigned char, 8>;

struct PublicKey {
    KeyId key_id{};
    std::array<unsigned char, 32> key{};
};

struct Signature {
    // "ED": the signed message is the BLAKE2b-512 hash of the file; "Ed"
    // (older signers): the file itself.
    bool prehashed = true;
    KeyId key_id{};
    std::array<unsigned char, 64> signature{};
    std::string trusted_comment;
    // Signs the signature and the trusted comment together.
    std::array<unsigned char, 64> global_signature{};
};

// A public key as minisign writes it (a comment line, then the key line),
// the key line alone, or the Base64 of the whole two-line text.
Result<PublicKey> parse_public_key(std::string_view text);

// A signature file as minisign writes it (four lines), or its Base64.
Result<Signature> parse_signature(std::string_view text);

// Checks the signature over `bytes`, and its trusted comment.
Result<void> verify(const PublicKey& key, const Signature& signature, std::string_view bytes);

// The same over a file, read in pieces.
Result<void> verify_file(const PublicKey& key, const Signature& signature, const std::filesystem::path& file);

// Readable failures, also shown to the writer.
inline constexpr const char* kBadSignature = "the signature does not match the update package";
inline constexpr const char* kWrongKey = "the update package was signed with a key this program does not trust";

}  // namespace qs::update
