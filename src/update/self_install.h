#pragma once
// Replacing the program's own file: the new one is written beside it,
// checked, then renamed over it, so the file on disk is always one whole
// program, the old or the new.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/result.h"

namespace qs::update {

// The program's file as the system started it.
std::optional<std::filesystem::path> own_executable();

// Whether this user may replace `executable`: a regular file they may write,
// in a folder they may write (the rename needs both).
bool can_replace(const std::filesystem::path& executable);

// A hidden file beside the program that holds a download until it is
// installed; removed unless it was.
class StagedFile {
public:
    static Result<StagedFile> beside(const std::filesystem::path& executable);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    Result<void> write(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    const std::filesystem::path& path() const { return path_; }
    // Flushes the bytes to the disk and closes the file.
    Result<void> finish();
    // Gives the file the program's permissions and renames it over the program.
    Result<void> install_over(const std::filesystem::path& executable);

private:
    StagedFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool installed_ = false;
};

}  // namespace qs::update
