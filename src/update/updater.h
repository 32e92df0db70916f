#pragma once
// The program's update service: asks the update server for a newer release,
// downloads the offered one beside the program, installs it only once its
// size and minisign signature hold (checked after the download and again
// just before the rename), and remembers a restart the page asked for until
// the event loop has ended.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "update/release.h"
#include "update/self_install.h"

namespace qs::update {

struct UpdaterSettings {
    std::string check_url;       // the endpoint, filled for this build's target and version
    std::string public_key;      // minisign public key (see parse_public_key)
    std::string current_version;
    std::filesystem::path executable;  // the file an update replaces
    std::vector<std::string> arguments;  // the program's command line, for the restart
};

// The download's events, in the order the page's progress figure reads them.
struct DownloadEvents {
    std::function<void(std::uint64_t content_length)> started;
    std::function<void(std::uint64_t chunk_length)> progress;
    std::function<void()> finished;
};

struct Relaunch {
    std::filesystem::path executable;
    std::vector<std::string> arguments;
};

class Updater {
public:
    explicit Updater(UpdaterSettings settings);

    const UpdaterSettings& settings() const { return settings_; }

    // True when an update can be installed here: a valid key was built in
    // and the program's file may be replaced by this user.
    bool supports_self_update() const;

    // The newer release the server offers, or nothing; the release found is
    // kept for `download`.
    Result<std::optional<Release>> check();

    // Downloads the kept release of `version` into a staged file beside the
    // program and keeps it there once the whole package arrived, its size is
    // the announced one and its signature holds against the built-in key.
    // A download staged before is dropped.
    Result<void> download(const std::string& version, const DownloadEvents& events);

    // Replaces the program with the staged download, after checking its size
    // and signature once more; refused when nothing verified is staged.
    Result<void> install();

    // `download`, then `install`.
    Result<void> download_and_install(const std::string& version, const DownloadEvents& events);

    void request_restart();
    // The restart asked for, once; nothing when none was.
    std::optional<Relaunch> take_restart();

private:
    // A verified download waiting beside the program, with the release it is.
    struct Staged {
        Release release;
        StagedFile file;
    };

    // Runs one download or install at a time; a second caller is refused
    // rather than queued.
    Result<void> exclusively(const std::function<Result<void>()>& work);

    Result<Release> offered(const std::string& version);
    Result<void> fetch(const Release& release, const DownloadEvents& events);
    Result<void> install_staged();

    UpdaterSettings settings_;
    std::mutex mutex_;
    std::optional<Release> offered_;
    std::optional<Staged> staged_;  // touched only by the one busy caller
    bool busy_ = false;
    bool restart_ = false;
};

// How the events are paced: at most one "Progress" per interval, carrying
// every byte since the last (the last piece goes out before "Finished").
inline constexpr std::chrono::milliseconds kProgressInterval{100};

}  // namespace qs::update
