/*
 * Generates throwaway Ed25519 keys and encodes them, and the signatures made with them, in
 * minisign's text formats. A TestSigningKey from generate() holds both halves of the pair and a
 * random id; the same id is written into the public-key file and each signature file, which ties
 * the two together. Raw bytes are assembled in std::string buffers and turned into text by
 * to_base64. Start from generate(), because it initialises libsodium and a default-constructed key
 * is all zeros.
 */
#pragma once
// Makes minisign keys and signatures with libsodium, as the maker's signing
// tool does, for tests only: fixtures are made fresh on every run.
#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qs::testing {

inline std::string to_base64(std::string_view bytes) {
    // The encoded length counts the terminating zero, so 3 input bytes ask for 5 characters, of
    // which 4 remain after the resize.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

// Walks from the last byte to the first but keeps the high digit of each byte in front: the bytes
// 1F A0 become "A01F". The loop tests before it decrements, so a length of zero is fine with an
// unsigned index.
inline std::string hex(const unsigned char* bytes, std::size_t length) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = length; i-- > 0;) {  // minisign prints the id little-endian
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

struct TestSigningKey {
    std::array<unsigned char, 8> key_id{};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};

    static TestSigningKey generate() {
        // sodium_init() returns 1 when the library is already initialised, so only a negative
        // result is a failure and generate() can be called repeatedly.
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
        TestSigningKey key;
        crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
        randombytes_buf(key.key_id.data(), key.key_id.size());
        return key;
    }

    // The public-key file minisign writes.
    std::string public_key_file() const {
        // The encoded line is 2 bytes of algorithm, 8 of key id and 32 of key: 42 bytes, or 56
        // Base64 characters without padding.
        std::string line = "Ed";
        line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
        line.append(reinterpret_cast<const char*>(public_key.data()), public_key.size());
        return "untrusted comment: minisign public key " + hex(key_id.data(), key_id.size()) + "\n" +
               to_base64(line) + "\n";
    }
    // The form a build setting carries: the Base64 of that file.
    std::string public_key_setting() const { return to_base64(public_key_file()); }

    std::string detached(std::string_view message) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                             message.size(), secret_key.data());
        // A signature is binary and may contain zero bytes, so the string is built with an
        // explicit length.
        return std::string(reinterpret_cast<const char*>(signature.data()), signature.size());
    }

    // The signature file minisign writes for `file_bytes`: prehashed
    // (BLAKE2b-512, "ED") unless `legacy`.
    std::string signature_file(std::string_view file_bytes, bool legacy = false,
                               std::string trusted_comment = "timestamp:1765000000\tfile:quillstead") const {
        std::string signature;
        if (legacy) {
            signature = detached(file_bytes);
        } else {
            std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
            crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(file_bytes.data()),
                               file_bytes.size(), nullptr, 0);
            // The signed message here is the 64-byte hash, not the file's own bytes.
            signature = detached(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
        }
        std::string line = legacy ? "Ed" : "ED";
        line.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
        line += signature;
        // The second signature covers the raw first signature followed by the comment text,
        // without the "trusted comment: " label. Changing either one invalidates it.
        std::string global = detached(signature + trusted_comment);
        return "untrusted comment: signature from minisign secret key\n" + to_base64(line) + "\ntrusted comment: " +
               trusted_comment + "\n" + to_base64(global) + "\n";
    }
};

}  // namespace qs::testing
