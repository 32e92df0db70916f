// The update service: minisign verification against keys made here, the
// release description, and the whole check-download-install path against a
// stand-in update server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "minisign_signer.h"
#include "update/minisign.h"
#include "update/release.h"
#include "update/updater.h"
#include "update_standin_server.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;
using qs::testing::StandInUpdateServer;
using qs::testing::TestSigningKey;
using qs::testing::to_base64;

// 32 bytes of script followed by 70000 of filler, 70032 in all. Tests that alter a byte past the
// first 32 therefore hit a 'q'.
const std::string kPackage = "#!/bin/sh\necho the next release\n" + std::string(70000, 'q');

// ---- signatures

struct SignatureCase {
    const char* name;
    // From the signer's key, the signed bytes and their signature: the key,
    // bytes and signature text the check is given.
    std::function<void(const TestSigningKey&, std::string& bytes, std::string& signature, std::string& key)> alter;
    // Compared for equality with the error from verify, so a refusal for another reason fails the
    // case.
    const char* expected_error;  // null: the check passes
};

// Takes the text by value, so the caller's string stays intact unless the result is assigned back.
// Flipping the lowest bit changes the byte and keeps the length: 'q' (0x71) becomes 'p' (0x70).
// The index must be below the size.
std::string flip_byte(std::string text, std::size_t at) {
    text[at] = static_cast<char>(text[at] ^ 0x01);
    return text;
}

// Each case starts from a matching package, signature and key, and alters what it needs. Key and
// signature must still parse afterwards, so it is verify that accepts or refuses, not the parsers.
TEST(UpdateSignature, IsCheckedAgainstTheConfiguredKey) {
    const auto signer = TestSigningKey::generate();
    const SignatureCase cases[] = {
        {"good, prehashed", [](auto&, auto&, auto&, auto&) {}, nullptr},
        {"good, legacy whole-file signature",
         [](const TestSigningKey& k, std::string& b, std::string& s, std::string&) { s = to_base64(k.signature_file(b, true)); },
         nullptr},
        {"good, signature file as text",
         [](const TestSigningKey& k, std::string& b, std::string& s, std::string&) { s = k.signature_file(b); }, nullptr},
        {"tampered file: one byte changed",
         [](auto&, std::string& b, auto&, auto&) { b = flip_byte(b, b.size() / 2); }, kBadSignature},
        {"tampered file: one byte added", [](auto&, std::string& b, auto&, auto&) { b += '\n'; }, kBadSignature},
        {"tampered file, legacy signature",
         [](const TestSigningKey& k, std::string& b, std::string& s, std::string&) {
             // Signed before the byte is flipped; the other way round the signature would cover
             // the altered bytes and verify.
             s = to_base64(k.signature_file(b, true));
             b = flip_byte(b, 3);
         },
         kBadSignature},
        {"wrong key",
         [](auto&, auto&, auto&, std::string& key) { key = TestSigningKey::generate().public_key_setting(); },
         kWrongKey},
        {"wrong key that claims the signer's key id",
         [](const TestSigningKey& k, auto&, auto&, std::string& key) {
             auto other = TestSigningKey::generate();
             // With the ids equal, the key id comparison can't refuse this key, so the signature
             // itself has to fail. That is why the case expects kBadSignature and not kWrongKey.
             other.key_id = k.key_id;
             key = other.public_key_setting();
         },
         kBadSignature},
        {"trusted comment swapped",
         [](const TestSigningKey& k, std::string& b, std::string& s, std::string&) {
             auto text = k.signature_file(b);
             auto at = text.find("file:quillstead");
             // Both texts are 15 characters long, so the layout of the signature file is
             // unchanged. The package and its own signature still match; only the global
             // signature, which covers the trusted comment, can show the swap.
             text.replace(at, 15, "file:elsewhere!");
             s = text;
         },
         kBadSignature},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = kPackage;
        std::string signature = to_base64(signer.signature_file(bytes));
        std::string key_text = signer.public_key_setting();
        c.alter(signer, bytes, signature, key_text);
        auto key = parse_public_key(key_text);
        // A failed ASSERT leaves the whole test, so the cases after it don't run; the EXPECT
        // checks let the loop go on.
        ASSERT_TRUE(key) << key.error();
        auto parsed = parse_signature(signature);
        ASSERT_TRUE(parsed) << parsed.error();
        auto checked = verify(key.value(), parsed.value(), bytes);
        if (c.expected_error) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), c.expected_error);
        } else {
            EXPECT_TRUE(checked) << checked.error();
        }
    }
}

TEST(UpdateSignature, TruncatedOrMalformedSignaturesAreRefused) {
    const auto signer = TestSigningKey::generate();
    const std::string file = signer.signature_file(kPackage);
    const std::string encoded = to_base64(file);
    // Starting the search at size - 2 skips the closing newline and finds the one before the last
    // line. For "a\nb\n" it starts at 2, finds 1 and keeps "a\n".
    auto without_last_line = file.substr(0, file.rfind('\n', file.size() - 2) + 1);
    auto signature_line_cut = file;
    auto line_start = file.find('\n') + 1;
    // Removes 20 characters from inside the second line and leaves the other lines whole. Both the
    // offset of 40 and the length are multiples of 4, so whole Base64 groups go: the rest still
    // decodes, only 15 bytes shorter, and has to be refused for its length.
    signature_line_cut.erase(line_start + 40, 20);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"Base64 cut short", encoded.substr(0, encoded.size() / 2)},
        {"Base64 missing its last character", encoded.substr(0, encoded.size() - 1)},
        {"global signature line missing", without_last_line},
        {"signature line cut short", signature_line_cut},
        {"not minisign at all", "hello, updater"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(parse_signature(text));
    }
}

TEST(UpdateSignature, VerifiesAFileInPieces) {
    const auto signer = TestSigningKey::generate();
    // The random suffix keeps test runs that overlap out of each other's folder.
    auto dir = fs::temp_directory_path() / ("qs-verify-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::string big(300000, 'x');
    // Breaks up the run of equal bytes, so that pieces read twice, skipped or out of order would
    // give different content. The marks start 'a' at 0, 'j' at 997 (997 % 26 is 9) and 's' at
    // 1994.
    for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // verify_file opens it.
    std::ofstream(dir / "package", std::ios::binary) << big;
    auto key = parse_public_key(signer.public_key_file()).value();
    EXPECT_TRUE(verify_file(key, parse_signature(signer.signature_file(big)).value(), dir / "package"));
    // The legacy form signs the file's bytes themselves and not a hash of them, so it needs its
    // own check here.
    EXPECT_TRUE(verify_file(key, parse_signature(signer.signature_file(big, true)).value(), dir / "package"));
    std::ofstream(dir / "package", std::ios::binary | std::ios::app) << "!";
    // The signature still covers the original bytes, so the single byte appended to the file must
    // be enough to fail it.
    EXPECT_FALSE(verify_file(key, parse_signature(signer.signature_file(big)).value(), dir / "package"));
    fs::remove_all(dir);
}

TEST(UpdateSignature, PublicKeyForms) {
    const auto signer = TestSigningKey::generate();
    const std::string file = signer.public_key_file();
    // The second line of a minisign public key file is the key: 2 bytes of algorithm, 8 of key id
    // and 32 of key make 42 bytes, which is 56 Base64 characters without padding.
    const std::string line = file.substr(file.find('\n') + 1, 56);
    for (const auto& text : {file, signer.public_key_setting(), line}) {
        auto key = parse_public_key(text);
        ASSERT_TRUE(key) << key.error();
        EXPECT_EQ(key.value().key_id, signer.key_id);
        EXPECT_TRUE(std::equal(signer.public_key.begin(), signer.public_key.end(), key.value().key.begin()));
    }
    // The build's default: no key, so nothing can be installed.
    for (const std::string& bad : std::vector<std::string>{"", "   ", line.substr(0, 50), to_base64("untrusted comment: x\n")})
        EXPECT_FALSE(parse_public_key(bad));
}

// ---- versions and release descriptions

TEST(UpdateRelease, VersionsCompareByNumber) {
    // The number is the sign of the comparison. "0.5.9" comes before "0.5.10" although it sorts
    // after it as text, a missing part counts as 0, a leading "v" is ignored, and a suffix such as
    // "-beta" puts a version before the plain one.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"0.5.66", "0.5.65", 1}, {"0.5.65", "0.5.65", 0},    {"0.5.9", "0.5.10", -1}, {"v1.0.0", "0.9.9", 1},
        {"1.0", "1.0.0", 0},     {"1.0.0-beta", "1.0.0", -1}, {"1.0.0", "1.0.0-rc.1", 1},
    };
    for (const auto& [a, b, expected] : cases) {
        SCOPED_TRACE(std::string(a) + " vs " + b);
        EXPECT_EQ(compare_versions(a, b), expected);
    }
    EXPECT_FALSE(compare_versions("latest", "0.5.65"));
    // The part between the two dots is empty, so this is no version even though the rest is
    // numeric.
    EXPECT_FALSE(compare_versions("1..2", "0.5.65"));
}

TEST(UpdateRelease, DescriptionsWithoutWhatTheInstallNeedsAreRefused) {
    nlohmann::json good = {{"version", "0.5.66"}, {"notes", "Fixes"}, {"url", "https://example.invalid/q"},
                           {"signature", "c2ln"}, {"size", 10}};
    // Shows that the unaltered description is accepted, so each refusal below comes from the one
    // change its case makes.
    EXPECT_TRUE(parse_release(good.dump()));
    const std::pair<const char*, std::function<void(nlohmann::json&)>> cases[] = {
        {"no signature", [](auto& j) { j.erase("signature"); }},
        {"empty signature", [](auto& j) { j["signature"] = ""; }},
        {"no size", [](auto& j) { j.erase("size"); }},
        {"negative size", [](auto& j) { j["size"] = -5; }},
        {"plain HTTP to another machine", [](auto& j) { j["url"] = "http://updates.example.invalid/q"; }},
        {"plain HTTP to a name that begins like loopback", [](auto& j) { j["url"] = "http://127.0.0.1.example.invalid/q"; }},
        {"file address", [](auto& j) { j["url"] = "file:///etc/passwd"; }},
        {"no version", [](auto& j) { j.erase("version"); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Each case changes its own copy; good has to stay complete for the next one.
        auto broken = good;
        change(broken);
        EXPECT_FALSE(parse_release(broken.dump()));
    }
    EXPECT_TRUE(is_allowed_download_url("http://127.0.0.1:8123/package"));
    EXPECT_TRUE(is_allowed_download_url("http://localhost/package"));
    // The part before "@" is user information, so the host here is 127.0.0.1.evil, which only
    // begins like the loopback address.
    EXPECT_FALSE(is_allowed_download_url("http://user@127.0.0.1.evil/package"));
}

// ---- the whole path, against the stand-in server

struct InstallFixture : ::testing::Test {
    // Members are initialised in the order declared, so dir must stay ahead of program, which is
    // built from it. googletest makes a new fixture for each test, so each one has its own folder,
    // key and server.
    fs::path dir = fs::temp_directory_path() / ("qs-update-" + std::to_string(std::random_device{}()));
    fs::path program = dir / "quillstead";
    TestSigningKey signer = TestSigningKey::generate();
    StandInUpdateServer server;
    const std::string old_program = "#!/bin/sh\necho the running release\n";

    void SetUp() override {
        fs::create_directories(dir);
        std::ofstream(program, std::ios::binary) << old_program;
        // Tests that install expect this mode on the new program as well.
        fs::permissions(program, fs::perms(0755));
    }
    void TearDown() override {
        // One test takes write permission off the folder. Without giving it back, remove_all could
        // not delete what is inside.
        fs::permissions(dir, fs::perms(0755));
        fs::remove_all(dir);
    }

    // Makes a new service for the running version 0.5.65, sharing nothing staged or checked with
    // an earlier one. An empty key stands for the signer's, so a test can't use this to configure
    // an empty key.
    Updater updater(std::string key = "") {
        UpdaterSettings settings;
        // offer() publishes the release under this same path; change the two together.
        settings.check_url = server.origin() + "/v1/updates/stable/linux/0.5.65";
        settings.public_key = key.empty() ? signer.public_key_setting() : key;
        settings.current_version = "0.5.65";
        settings.executable = program;
        return Updater(std::move(settings));
    }

    // Publishes a release description and its package. The served bytes, the signed bytes and the
    // announced size are separate arguments, so a test can make just one of them disagree. Calling
    // it again for the same version replaces both answers.
    void offer(const std::string& version, const std::string& served, const std::string& signed_bytes,
               std::uint64_t size) {
        nlohmann::json release = {{"version", version},
                                  {"notes", "## What's new\n<script>alert(1)</script>"},
                                  {"pub_date", "2026-12-01T00:00:00Z"},
                                  {"url", server.origin() + "/packages/quillstead-" + version},
                                  {"signature", to_base64(signer.signature_file(signed_bytes))},
                                  {"size", size}};
        server.answer("/v1/updates/stable/linux/0.5.65", {200, release.dump(), "application/json"});
        server.answer("/packages/quillstead-" + version, {200, served});
    }

    std::string program_bytes() const {
        std::ifstream in(program, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Nothing but the program itself is left in its folder.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        // Both paths are dir joined with a file name, so comparing them as paths is enough to
        // leave the program out.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path() != program) names.push_back(entry.path().filename().string());
        return names;
    }
};

struct Recorded {
    std::vector<std::string> events;
    std::uint64_t total = 0, received = 0;
    // The callbacks hold a pointer to this object, so it must outlive their use and not be moved
    // meanwhile. Recorded().sink() passed as an argument works because the temporary lives until
    // the full call expression ends.
    DownloadEvents sink() {
        return {[this](std::uint64_t t) { events.push_back("Started"); total = t; },
                [this](std::uint64_t c) { events.push_back("Progress"); received += c; },
                [this] { events.push_back("Finished"); }};
    }
};

TEST_F(InstallFixture, ANewerSignedReleaseReplacesTheProgram) {
    offer("0.5.66", kPackage, kPackage, kPackage.size());
    auto service = updater();
    EXPECT_TRUE(service.supports_self_update());
    auto found = service.check();
    ASSERT_TRUE(found) << found.error();
    // Two layers: the check itself succeeded, and it found something to offer. A successful check
    // with nothing newer has an empty value.
    ASSERT_TRUE(found.value().has_value());
    EXPECT_EQ(found.value()->version, "0.5.66");
    EXPECT_EQ(found.value()->notes, "## What's new\n<script>alert(1)</script>");

    Recorded recorded;
    auto installed = service.download_and_install("0.5.66", recorded.sink());
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(program_bytes(), kPackage);
    // An HTTP body carries no file mode, so the installer has to see to it that the new program
    // can be run.
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(recorded.events.front(), "Started");
    EXPECT_EQ(recorded.events.back(), "Finished");
    EXPECT_EQ(recorded.total, kPackage.size());
    // The chunks must add up to exactly the package, with nothing counted twice or left out.
    EXPECT_EQ(recorded.received, kPackage.size());
    EXPECT_TRUE(leftovers().empty());
}

// Runs several bad releases through one fixture. That works because each refusal must leave the
// old program and an otherwise empty folder, which the end of the loop checks before the next case
// starts.
TEST_F(InstallFixture, NothingIsInstalledUnlessSizeAndSignatureHold) {
    const std::string tampered = flip_byte(kPackage, 100);
    // The server sends a Content-Length that fits what it serves, so a short or long package is a
    // complete HTTP answer. 5000 bytes, or 70037, disagree only with the announced 70032.
    const std::tuple<const char*, std::string, std::string, std::uint64_t, std::string, const char*> cases[] = {
        // name, served bytes, signed bytes, announced size, key (empty: the signer's), reason shown
        {"tampered download", tampered, kPackage, kPackage.size(), "", kBadSignature},
        {"signed with another key", kPackage, kPackage, kPackage.size(), TestSigningKey::generate().public_key_setting(), kWrongKey},
        {"shorter than announced", kPackage.substr(0, 5000), kPackage, kPackage.size(), "", "the download is incomplete"},
        {"longer than announced", kPackage + "extra", kPackage, kPackage.size(), "", "larger than the update server announced"},
    };
    for (const auto& [name, served, signed_bytes, size, key, reason] : cases) {
        SCOPED_TRACE(name);
        offer("0.5.66", served, signed_bytes, size);
        auto service = updater(key);
        // The check passes in all these cases: the description is well formed, and the mismatch
        // shows only once the package is downloaded and verified.
        ASSERT_TRUE(service.check());
        Recorded recorded;
        auto installed = service.download_and_install("0.5.66", recorded.sink());
        ASSERT_FALSE(installed);
        // The message must say both that nothing was installed and why, so the two parts are
        // searched for separately.
        EXPECT_NE(installed.error().find("Nothing was installed"), std::string::npos) << installed.error();
        EXPECT_NE(installed.error().find(reason), std::string::npos) << installed.error();
        EXPECT_EQ(program_bytes(), old_program);
        EXPECT_TRUE(leftovers().empty());
    }
}

// ---- download and install as two steps

TEST_F(InstallFixture, InstallWithNothingStagedIsRefused) {
    offer("0.5.66", kPackage, kPackage, kPackage.size());
    auto service = updater();
    ASSERT_TRUE(service.check());
    // A successful check finds a release but stages nothing, so install has nothing to work with.
    auto installed = service.install();
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "Nothing was installed: no verified update has been downloaded.");
    EXPECT_EQ(program_bytes(), old_program);
    // install must not fetch the package by itself when nothing is staged.
    EXPECT_EQ(server.requests("/packages/quillstead-0.5.66"), 0);

    // A download that was refused stages nothing either.
    offer("0.5.66", flip_byte(kPackage, 7), kPackage, kPackage.size());
    // Checks again so that the service works from the new offer.
    ASSERT_TRUE(service.check());
    ASSERT_FALSE(service.download("0.5.66", Recorded().sink()));
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(service.install());
    EXPECT_EQ(program_bytes(), old_program);
}

TEST_F(InstallFixture, DownloadStagesAVerifiedCopyThatInstallPutsInPlace) {
    offer("0.5.66", kPackage, kPackage, kPackage.size());
    auto service = updater();
    ASSERT_TRUE(service.check());
    Recorded recorded;
    auto downloaded = service.download("0.5.66", recorded.sink());
    ASSERT_TRUE(downloaded) << downloaded.error();
    EXPECT_EQ(recorded.events.front(), "Started");
    EXPECT_EQ(recorded.events.back(), "Finished");
    // Counted at the download step, before install is called.
    EXPECT_EQ(recorded.received, kPackage.size());
    // Staged beside the program, which is still the old one.
    EXPECT_EQ(program_bytes(), old_program);
    auto staged = leftovers();
    // An ASSERT, since staged[0] is read next. The one extra file is the staged copy.
    ASSERT_EQ(staged.size(), 1u);
    // Only the prefix is compared; the rest of the name is left open.
    EXPECT_TRUE(staged[0].starts_with(".quillstead-update-")) << staged[0];

    auto installed = service.install();
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(program_bytes(), kPackage);
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_TRUE(leftovers().empty());
    // Still a single request after install, so the program came from the staged copy and was not
    // downloaded again.
    EXPECT_EQ(server.requests("/packages/quillstead-0.5.66"), 1);
    // Installed once: nothing is staged any more.
    EXPECT_FALSE(service.install());
}

// Changes the staged file between download and install, when it has already passed verification
// once. install must therefore look at the file again and not rely on the earlier result.
TEST_F(InstallFixture, AStagedDownloadChangedBeforeInstallIsRefused) {
    const char* kChanged = "the downloaded update was changed after it was checked";
    const std::tuple<const char*, std::function<void(const fs::path&)>, const char*> changes[] = {
        // name, what happens to the staged file, the reason shown
        {"one byte changed", [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 40 lies in the filler, so '!' replaces a 'q'. The length stays the same,
             // which is why this case is refused for its signature and not as a changed file.
             f.seekp(40);
             f.put('!');
         }, kBadSignature},
        {"bytes added", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "more"; }, kChanged},
        {"replaced by a link to the signed bytes", [this](const fs::path& p) {
             auto copy = dir / "elsewhere";
             // The link leads to exactly the signed bytes, so checking content alone would let it
             // through. It has to be refused for no longer being the file that was staged.
             std::ofstream(copy, std::ios::binary) << kPackage;
             fs::remove(p);
             fs::create_symlink(copy, p);
         }, kChanged},
        {"removed", [](const fs::path& p) { fs::remove(p); }, kChanged},
    };
    for (const auto& [name, change, reason] : changes) {
        SCOPED_TRACE(name);
        offer("0.5.66", kPackage, kPackage, kPackage.size());
        // A new service for each change, so no staged state carries over from the case before.
        auto service = updater();
        ASSERT_TRUE(service.check());
        ASSERT_TRUE(service.download("0.5.66", Recorded().sink()));
        auto staged = leftovers();
        // Also shows that the previous round left nothing behind; otherwise staged[0] might be the
        // wrong file.
        ASSERT_EQ(staged.size(), 1u);
        change(dir / staged[0]);

        auto installed = service.install();
        ASSERT_FALSE(installed);
        EXPECT_TRUE(installed.error().starts_with("Nothing was installed: ")) << installed.error();
        EXPECT_NE(installed.error().find(reason), std::string::npos) << installed.error();
        EXPECT_EQ(program_bytes(), old_program);
        // symlink_status does not follow links, so a program that had been replaced by a link
        // would be caught here even if its bytes looked right.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program)));
        // The changed file is not kept for another try.
        EXPECT_FALSE(service.install());
        // Only the link case creates this file. For the others remove finds nothing and simply
        // returns false.
        fs::remove(dir / "elsewhere");
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(InstallFixture, AMissingOrBrokenSignatureIsRefusedBeforeAnyDownload) {
    // Has a size and an address but no signature, so check() itself must refuse it.
    nlohmann::json release = {{"version", "0.5.66"}, {"url", server.origin() + "/packages/p"}, {"size", 10}};
    server.answer("/packages/p", {200, "0123456789"});
    server.answer("/v1/updates/stable/linux/0.5.65", {200, release.dump(), "application/json"});
    auto service = updater();
    auto found = service.check();
    ASSERT_FALSE(found);
    EXPECT_NE(found.error().find("no signature"), std::string::npos);

    // The field is now present and not empty, so check() accepts the description. The signature
    // text inside is cut off, which comes out when the install step parses it.
    release["signature"] = to_base64("untrusted comment: cut\nRUQ");
    server.answer("/v1/updates/stable/linux/0.5.65", {200, release.dump(), "application/json"});
    ASSERT_TRUE(service.check());
    auto installed = service.download_and_install("0.5.66", Recorded().sink());
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find("signature is malformed"), std::string::npos) << installed.error();
    // The signature is parsed before the package is requested, so a broken one costs no download.
    EXPECT_EQ(server.requests("/packages/p"), 0);
    EXPECT_EQ(program_bytes(), old_program);
}

TEST_F(InstallFixture, NoOfferWhenTheServerHasNothingNewer) {
    auto service = updater();
    // Answers may be set after the service is made, since the server looks up the path at each
    // request.
    server.answer("/v1/updates/stable/linux/0.5.65", {204, ""});
    auto none = service.check();
    // Status 204 is a successful check with an empty offer, unlike the 500 below, which makes the
    // check itself fail.
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(none.value().has_value());
    // A server that offers the running version (or an older one) offers nothing either.
    offer("0.5.65", kPackage, kPackage, kPackage.size());
    EXPECT_FALSE(service.check().value().has_value());
    // The version is the one the server described, but the check made no offer of it, so there is
    // nothing to install.
    EXPECT_FALSE(service.download_and_install("0.5.65", Recorded().sink()));
    server.answer("/v1/updates/stable/linux/0.5.65", {500, "down"});
    EXPECT_FALSE(service.check());
}

TEST_F(InstallFixture, SelfUpdateOnlyWhereTheProgramFileMayBeReplaced) {
    EXPECT_TRUE(updater().supports_self_update());
    // The folder is writable here, so the key that does not parse is what turns self-update off.
    EXPECT_FALSE(updater("not a key").supports_self_update());
    // Permission bits don't stop root, so the read-only folder below would prove nothing. The skip
    // ends the test body here, and TearDown still runs.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    // The program file keeps its own mode; only its folder becomes read-only. Staging a copy
    // beside the program and putting it in place both need write permission on the folder.
    fs::permissions(dir, fs::perms(0555));
    auto service = updater();
    EXPECT_FALSE(service.supports_self_update());
    offer("0.5.66", kPackage, kPackage, kPackage.size());
    // Looking for a release still works where it can't be installed.
    ASSERT_TRUE(service.check());
    // Called although supports_self_update() said no: the install must fail by itself and leave
    // the program as it was.
    auto installed = service.download_and_install("0.5.66", Recorded().sink());
    ASSERT_FALSE(installed);
    EXPECT_EQ(program_bytes(), old_program);
}

}  // namespace
}  // namespace qs::update
