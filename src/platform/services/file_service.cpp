/*
 * Carries out the file operations a page may ask for, each limited to the paths its grant's scope
 * allows. An operation takes the path from the JSON arguments, has resolve_scoped_path turn it
 * into a real location or an error, and works on that resolved path. Writes pass through
 * write_bytes and write_atomically, so text and Base64 content share the same checks and the same
 * replacement step. Each operation answers through its Reply, with JSON text on success or a plain
 * message on failure.
 */
#include "platform/services/file_service.h"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app.h"
#include "platform/services/services.h"

namespace qs::platform::services {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters: /data/app contains /data/app/x but not
// /data/apple. The root counts as within itself, which is why remove() has a check of its own for
// the data directory.
bool is_within(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin(), c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) continue;  // a trailing separator
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

// The real location of `path`: links resolved as far as the path exists.
fs::path real_location(const fs::path& path) {
    std::error_code ec;
    auto resolved = fs::weakly_canonical(path, ec);
    // If links can't be resolved, the path is still tidied by its text alone, so callers get a
    // path to compare in either case.
    return ec ? path.lexically_normal() : resolved;
}

}  // namespace

// Returns the resolved path, which callers must use instead of the text they were given. A
// relative path is taken from the data directory. `for_write` matters for the WriteTargets scope
// alone: a registered target outside the data directory is accepted for writing, while reading it
// back is refused.
Result<fs::path> resolve_scoped_path(const App& app, PathScope scope, const std::string& path, bool for_write) {
    if (path.empty()) return fail("path cannot be empty");
    if (path.find('\0') != std::string::npos) return fail("path is not valid");
    fs::path given(path);
    // Refused even where the result would stay inside, as in logs/../app-settings.json. Whole
    // components are compared, so a name such as a..b passes.
    for (const auto& part : given)
        if (part == "..") return fail("path not allowed: " + path);
    // Resolved in the same way as the requested path; if the data directory is itself reached
    // through a link, comparing it unresolved would reject the files inside it.
    fs::path data_dir = real_location(app.data_dir());
    fs::path full = given.is_absolute() ? given : app.data_dir() / given;
    fs::path real = real_location(full);

    switch (scope) {
        case PathScope::SettingsFile:
            if (real == data_dir / "app-settings.json") return real;
            break;
        case PathScope::AppData:
            if (is_within(data_dir, real)) return real;
            break;
        case PathScope::WriteTargets:
            if (is_within(data_dir, real)) return real;
            if (for_write && app.is_write_target(real)) return real;
            break;
        case PathScope::None:
            break;
    }
    return fail("path not allowed on the configured scope: " + path);
}

namespace file {

// Writes through a temporary file, synced and renamed over the target, so a
// crash mid-write leaves the old file whole.
Result<void> write_atomically(const fs::path& target, const std::string& bytes) {
    // The temporary file sits beside the target, because a rename replaces a file in one step only
    // within one file system. The process id keeps two processes from sharing a temporary name.
    auto temp = target;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::system_category().message(errno));
    size_t written = 0;
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next call starts at
    // offset 4 with 6 left. Empty content skips the loop and leaves an empty file.
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The message is taken before close and unlink, as either may change errno.
            auto msg = std::system_category().message(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(msg);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        auto msg = std::system_category().message(errno);
        ::unlink(temp.c_str());
        return fail(msg);
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    return {};
}

Result<std::string> decode_base64(const std::string& encoded) {
    // Decoded data is never longer than its Base64 text, so this size is enough: TWFu is 4
    // characters and gives 3 bytes. The string is cut to the real length afterwards.
    std::string bytes(encoded.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), encoded.data(),
                          encoded.size(), "\n\r ", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return fail("base64 payload is not valid");
    bytes.resize(length);
    return bytes;
}

namespace {

Result<fs::path> path_arg(const App& app, const Grant& grant, const json& args, bool for_write) {
    auto it = args.find("path");
    // Arguments that are not a JSON object end up here as well, since find() then returns end().
    if (it == args.end() || !it->is_string()) return fail("missing required key path");
    return resolve_scoped_path(app, grant.scope, it->get<std::string>(), for_write);
}

void write_bytes(App& app, const Grant& grant, const json& args, const std::string& bytes, const Reply& reply) {
    // Asking with for_write set is what admits registered write targets outside the data
    // directory.
    auto path = path_arg(app, grant, args, true);
    if (!path) return reply.reject(path.error());
    auto done = write_atomically(path.value(), bytes);
    if (!done) return reply.reject(done.error());
    reply.resolve("null");
}

}  // namespace

void read_text_file(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, false);
    if (!path) return reply.reject(path.error());
    std::ifstream in(path.value(), std::ios::binary);
    if (!in) return reply.reject("failed to open file at path: " + path.value().string() + ": No such file or directory");
    std::ostringstream text;
    text << in.rdbuf();
    // Bytes that are not valid UTF-8 are replaced, because dump() would otherwise throw on them.
    // An empty file gives an empty JSON string.
    reply.resolve(json(text.str()).dump(-1, ' ', false, json::error_handler_t::replace));
}

// Bytes as Base64, for archives the page reads back after writing them.
void read_file(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, false);
    if (!path) return reply.reject(path.error());
    std::ifstream in(path.value(), std::ios::binary);
    if (!in) return reply.reject("failed to open file at path: " + path.value().string() + ": No such file or directory");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto raw = bytes.str();
    // The length macro counts the terminating NUL: 3 bytes need 4 characters plus 1, so 5 are
    // allocated and 4 kept.
    std::string encoded(sodium_base64_ENCODED_LEN(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.size() - 1);  // the terminating NUL
    reply.resolve(json(encoded).dump());
}

void write_text_file(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto it = args.find("contents");
    if (it == args.end() || !it->is_string()) return reply.reject("missing required key contents");
    write_bytes(app, grant, args, it->get<std::string>(), reply);
}

void write_file(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto it = args.find("base64");
    if (it == args.end() || !it->is_string()) return reply.reject("missing required key base64");
    // Decoded before the path is looked at, so a malformed payload is rejected without touching
    // any file.
    auto bytes = decode_base64(it->get<std::string>());
    if (!bytes) return reply.reject(bytes.error());
    write_bytes(app, grant, args, bytes.value(), reply);
}

// A path outside the scope is rejected, not answered with false. False covers a missing file and
// one whose state can't be read.
void exists(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, false);
    if (!path) return reply.reject(path.error());
    std::error_code ec;
    reply.resolve(fs::exists(path.value(), ec) ? "true" : "false");
}

void stat(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, false);
    if (!path) return reply.reject(path.error());
    std::error_code ec;
    auto status = fs::status(path.value(), ec);
    if (ec || !fs::exists(status)) return reply.reject("failed to get metadata of path: " + path.value().string());
    // Size stays 0 for whatever is not a regular file, directories included.
    json info = {{"isFile", fs::is_regular_file(status)}, {"isDirectory", fs::is_directory(status)}, {"size", 0},
                 {"mtimeMs", 0}};
    if (fs::is_regular_file(status)) info["size"] = fs::file_size(path.value(), ec);
    struct ::stat st {};
    if (::stat(path.value().c_str(), &st) == 0)
        info["mtimeMs"] = static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    reply.resolve(info.dump());
}

void mkdir(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, true);
    if (!path) return reply.reject(path.error());
    std::error_code ec;
    // Creates missing parents too; a directory that already exists is a success.
    fs::create_directories(path.value(), ec);
    if (ec) return reply.reject(ec.message());
    reply.resolve("null");
}

void read_dir(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, false);
    if (!path) return reply.reject(path.error());
    std::error_code ec;
    json entries = json::array();
    // Lists one level, without the . and .. entries. If the directory can't be opened, the loop
    // body doesn't run and the error is reported below.
    for (const auto& entry : fs::directory_iterator(path.value(), ec)) {
        entries.push_back({{"name", entry.path().filename().string()},
                           {"isFile", entry.is_regular_file()},
                           {"isDirectory", entry.is_directory()}});
    }
    if (ec) return reply.reject(ec.message());
    reply.resolve(entries.dump(-1, ' ', false, json::error_handler_t::replace));
}

void remove(App& app, const Grant& grant, const std::string&, const json& args, const Reply& reply) {
    auto path = path_arg(app, grant, args, true);
    if (!path) return reply.reject(path.error());
    // The scope check lets the data directory itself through, for instance as the path ".", so it
    // is stopped here before a recursive removal could empty it.
    if (real_location(path.value()) == real_location(app.data_dir()))
        return reply.reject("refusing to remove the application data directory");
    bool recursive = args.value("recursive", false);
    std::error_code ec;
    if (recursive)
        fs::remove_all(path.value(), ec);
    else
        fs::remove(path.value(), ec);
    if (ec) return reply.reject(ec.message());
    reply.resolve("null");
}

}  // namespace file
}  // namespace qs::platform::services
