/*
 * Drives an update from the server's answer to the renamed program file. check() stores a newer
 * release in offered_, fetch() downloads and verifies it into staged_, and install_staged()
 * verifies it again and installs it. Two guards protect the state: mutex_ covers offered_, busy_
 * and restart_ for short moments, while busy_, set by exclusively(), keeps staged_ to one caller
 * during the long work. A restart is only noted here and handed out once by take_restart().
 */
#include "update/updater.h"

#include <sys/stat.h>

#include <chrono>

#include "update/http_client.h"
#include "update/minisign.h"

namespace qs::update {

namespace {

constexpr std::size_t kMaxDescription = 1 << 20;

Error not_installed(const std::string& why) { return fail("Nothing was installed: " + why + "."); }

// The size of the file at `path` itself, never of what a link points to.
std::optional<std::uint64_t> regular_file_size(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

// The build's key and a release's signature, both read before a byte of the
// download is trusted.
struct SigningCheck {
    PublicKey key;
    Signature signature;
};

Result<SigningCheck> signing_check(const std::string& public_key, const std::string& signature_text) {
    auto key = parse_public_key(public_key);
    if (!key) return not_installed("this program was built without a valid update key");
    auto signature = parse_signature(signature_text);
    if (!signature) return not_installed(signature.error());
    return SigningCheck{std::move(key.value()), std::move(signature.value())};
}

}  // namespace

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

bool Updater::supports_self_update() const {
    return parse_public_key(settings_.public_key).ok() && !settings_.executable.empty() &&
           can_replace(settings_.executable);
}

Result<std::optional<Release>> Updater::check() {
    auto answer = http_get_text(settings_.check_url, kMaxDescription);
    if (!answer) return Error{answer.error()};
    const auto& [status, body] = answer.value();
    if (status == 204) return std::optional<Release>();
    if (status != 200) return fail("the update server answered HTTP " + std::to_string(status));
    auto release = parse_release(body);
    if (!release) return Error{release.error()};
    auto order = compare_versions(release.value().version, settings_.current_version);
    // A version that cannot be compared counts as nothing newer, the same as an equal or older
    // one: with 1.3.0 running, an offer of 1.3.0-beta compares as -1 and is not kept.
    if (!order || *order <= 0) return std::optional<Release>();
    std::lock_guard lock(mutex_);
    offered_ = release.value();
    return std::optional<Release>(release.value());
}

Result<void> Updater::download(const std::string& version, const DownloadEvents& events) {
    return exclusively([&]() -> Result<void> {
        auto release = offered(version);
        if (!release) return Error{release.error()};
        return fetch(release.value(), events);
    });
}

Result<void> Updater::install() {
    return exclusively([&] { return install_staged(); });
}

Result<void> Updater::download_and_install(const std::string& version, const DownloadEvents& events) {
    return exclusively([&]() -> Result<void> {
        auto release = offered(version);
        if (!release) return Error{release.error()};
        if (auto fetched = fetch(release.value(), events); !fetched) return fetched;
        return install_staged();
    });
}

// The mutex is held just long enough to test and set busy_, not while work() runs: offered() and
// install_staged() lock the same non-recursive mutex inside work() and would deadlock otherwise.
Result<void> Updater::exclusively(const std::function<Result<void>()>& work) {
    {
        std::lock_guard lock(mutex_);
        if (busy_) return fail("An update is already being downloaded or installed.");
        busy_ = true;
    }
    auto done = work();
    std::lock_guard lock(mutex_);
    busy_ = false;
    return done;
}

Result<Release> Updater::offered(const std::string& version) {
    std::lock_guard lock(mutex_);
    if (!offered_ || offered_->version != version)
        return fail("This update is no longer on offer; check for updates again.");
    // Handed out as a copy, so a check() on another thread may replace offered_ while the download
    // goes on.
    return *offered_;
}

Result<void> Updater::fetch(const Release& release, const DownloadEvents& events) {
    // Whatever waited before is gone once a new download starts, so only the
    // release last fetched can be installed.
    staged_.reset();
    // Everything that can be known before the download is checked first.
    auto signing = signing_check(settings_.public_key, release.signature);
    if (!signing) return Error{signing.error()};
    if (settings_.executable.empty() || !can_replace(settings_.executable))
        return not_installed("this copy of Quillstead may not replace its own program file");

    auto staged = StagedFile::beside(settings_.executable);
    if (!staged) return not_installed(staged.error());
    auto& file = staged.value();

    events.started(release.size);
    std::uint64_t unreported = 0;
    auto last_report = std::chrono::steady_clock::now();
    std::string write_error;
    bool too_large = false;
    // The callback can only answer true or false, so the reason for stopping is kept in too_large
    // or write_error, which are read before the transfer's own error.
    auto received = http_download(release.url, [&](std::string_view chunk) {
        // Tested before the write, so the file does not grow past the announced size: with 1000
        // announced and 900 written, a chunk of 200 makes 1100 and is refused with the file still
        // at 900.
        if (file.size() + chunk.size() > release.size) {
            too_large = true;
            return false;
        }
        if (auto written = file.write(chunk); !written) {
            write_error = written.error();
            return false;
        }
        unreported += chunk.size();
        auto now = std::chrono::steady_clock::now();
        // Chunks that arrive within the interval are added up: 10 bytes at 40 ms and 20 bytes at
        // 110 ms give one event of 30.
        if (now - last_report >= kProgressInterval) {
            events.progress(unreported);
            unreported = 0;
            last_report = now;
        }
        return true;
    });
    // Sent before the outcome is judged, so a download that stops early still reports its last
    // bytes; finished follows only when the size is exact.
    if (unreported) events.progress(unreported);
    if (too_large) return not_installed("the download is larger than the update server announced");
    if (!write_error.empty()) return not_installed(write_error);
    if (!received) return not_installed(received.error());
    if (file.size() != release.size)
        return not_installed("the download is incomplete (" + std::to_string(file.size()) + " of " +
                             std::to_string(release.size) + " bytes)");
    events.finished();

    if (auto saved = file.finish(); !saved) return not_installed(saved.error());
    if (auto verified = verify_file(signing.value().key, signing.value().signature, file.path()); !verified)
        return not_installed(verified.error());
    // The one place staged_ gets a value, so a value there means size and signature held. The move
    // leaves `file` with installed_ set, and its destructor then keeps the file on disk.
    staged_.emplace(Staged{release, std::move(file)});
    return {};
}

Result<void> Updater::install_staged() {
    if (!staged_) return not_installed("no verified update has been downloaded");
    // Whatever happens next, this staged file is used once: a failure removes
    // it and the writer downloads again.
    Staged staged = std::move(*staged_);
    // Moving out of an optional leaves it engaged, so it has to be emptied by hand. From here the
    // local `staged` owns the file, and each early return below unlinks it.
    staged_.reset();

    // It may have waited a long while beside the program: it is checked again
    // as it is on the disk now.
    auto signing = signing_check(settings_.public_key, staged.release.signature);
    if (!signing) return Error{signing.error()};
    // A missing file or a link gives no size, and an empty optional is unequal to any number, so
    // both are refused here.
    if (regular_file_size(staged.file.path()) != staged.release.size)
        return not_installed("the downloaded update was changed after it was checked");
    if (auto verified = verify_file(signing.value().key, signing.value().signature, staged.file.path()); !verified)
        return not_installed(verified.error());
    if (!can_replace(settings_.executable))
        return not_installed("this copy of Quillstead may not replace its own program file");
    if (auto installed = staged.file.install_over(settings_.executable); !installed)
        return not_installed(installed.error());
    std::lock_guard lock(mutex_);
    offered_.reset();
    return {};
}

void Updater::request_restart() {
    std::lock_guard lock(mutex_);
    restart_ = true;
}

std::optional<Relaunch> Updater::take_restart() {
    std::lock_guard lock(mutex_);
    if (!restart_) return std::nullopt;
    restart_ = false;
    return Relaunch{settings_.executable, settings_.arguments};
}

}  // namespace qs::update
