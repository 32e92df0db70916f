/*
 * Replaces a program's file through a temporary file in the same folder. beside() creates it,
 * write() fills it, and install_over() flushes it, copies the old file's mode bits and renames it
 * into place. A StagedFile owns both its descriptor and its name on disk: until installed_ is set,
 * by a successful rename or by moving from the object, the destructor unlinks the file, so an
 * abandoned download leaves nothing behind.
 */
#include "update/self_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace qs::update {

namespace fs = std::filesystem;

std::optional<fs::path> own_executable() {
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty()) return std::nullopt;
    return path;
}

bool can_replace(const fs::path& executable) {
    std::error_code ec;
    if (!fs::is_regular_file(executable, ec)) return false;
    return ::access(executable.c_str(), W_OK) == 0 && ::access(executable.parent_path().c_str(), W_OK | X_OK) == 0;
}

namespace {

std::string system_error(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

Result<StagedFile> StagedFile::beside(const fs::path& executable) {
    // The folder must be the program's own, as rename cannot cross file systems. For
    // /opt/app/quill the pattern is /opt/app/.quill-update-XXXXXX; mkostemp overwrites the six X
    // characters in place, hence the writable, null-terminated copy.
    std::string pattern = (executable.parent_path() / ("." + executable.filename().string() + "-update-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp makes it 0600: nothing can run it before it is checked.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(system_error("the update could not be saved beside the program"));
    return StagedFile(fs::path(name.data()), fd);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), size_(other.size_), installed_(other.installed_) {
    other.fd_ = -1;
    other.installed_ = true;  // the moved-from shell removes nothing
}

StagedFile::~StagedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!installed_ && !path_.empty()) ::unlink(path_.c_str());
}

Result<void> StagedFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail(system_error("the update could not be saved"));
        }
        // write may take fewer bytes than it was given, so the loop drops what was taken and
        // offers the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
        size_ += static_cast<std::uint64_t>(written);
    }
    return {};
}

Result<void> StagedFile::finish() {
    // install_over calls this too, after the updater has already closed the file; an fd_ of -1
    // makes that call do nothing.
    if (fd_ < 0) return {};
    bool synced = ::fsync(fd_) == 0;
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) return fail(system_error("the update could not be saved"));
    return {};
}

Result<void> StagedFile::install_over(const fs::path& executable) {
    if (auto done = finish(); !done) return done;
    struct stat current {};
    if (::stat(executable.c_str(), &current) != 0) return fail(system_error("the program file could not be read"));
    if (::chmod(path_.c_str(), current.st_mode & 07777) != 0)
        return fail(system_error("the update could not be made runnable"));
    if (::rename(path_.c_str(), executable.c_str()) != 0)
        return fail(system_error("the program file could not be replaced"));
    installed_ = true;
    // The rename itself reaches the disk once the folder is flushed.
    int dir = ::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace qs::update
