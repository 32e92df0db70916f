// Signs update packages for the desktop test, with a key made on the spot:
//   qs_update_sign keygen DIR       DIR/public-key (the build setting's form), DIR/secret-key
//   qs_update_sign sign DIR FILE    prints FILE's signature (Base64 of the minisign file)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "minisign_signer.h"

using qs::testing::TestSigningKey;

namespace {

// Reads in binary mode so the bytes match what is on disk, which signing depends on. A file that
// cannot be opened throws, and main turns that into exit status 1.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // With no arguments the command is empty, matches neither branch and falls through to the
        // usage text and status 2.
        std::string command = argc > 1 ? argv[1] : "";
        if (command == "keygen" && argc == 3) {
            auto key = TestSigningKey::generate();
            std::string dir = argv[2];
            std::ofstream(dir + "/public-key") << key.public_key_setting();
            // The file holds raw bytes with no header or separators: key id, then public key, then
            // secret key. The sign branch splits it by the same sizes in the same order, so change
            // both together.
            std::ofstream secret(dir + "/secret-key", std::ios::binary);
            secret.write(reinterpret_cast<const char*>(key.key_id.data()), key.key_id.size());
            secret.write(reinterpret_cast<const char*>(key.public_key.data()), key.public_key.size());
            secret.write(reinterpret_cast<const char*>(key.secret_key.data()), key.secret_key.size());
            return 0;
        }
        if (command == "sign" && argc == 4) {
            // sodium_init returns 1 when the library is already initialised, so only a negative
            // result is a failure.
            if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
            auto secret = read_all(std::string(argv[2]) + "/secret-key");
            TestSigningKey key;
            // The copies below take fixed counts from this buffer, so the length must match
            // exactly first. Altered bytes of the right length pass this check.
            if (secret.size() != key.key_id.size() + key.public_key.size() + key.secret_key.size())
                throw std::runtime_error("the secret key file is damaged");
            auto* at = secret.data();
            std::copy_n(at, key.key_id.size(), key.key_id.begin());
            std::copy_n(at + key.key_id.size(), key.public_key.size(), key.public_key.begin());
            std::copy_n(at + key.key_id.size() + key.public_key.size(), key.secret_key.size(), key.secret_key.begin());
            // Printed without a trailing newline, so captured output is exactly the Base64 text.
            std::cout << qs::testing::to_base64(key.signature_file(read_all(argv[3])));
            return 0;
        }
        std::fprintf(stderr, "usage: qs_update_sign keygen DIR | sign DIR FILE\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qs_update_sign: %s\n", e.what());
        return 1;
    }
}
