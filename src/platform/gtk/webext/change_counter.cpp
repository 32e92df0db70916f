/*
 * Keeps one 64-bit number in a small file that is mapped shared, so processes opening the same
 * path see each other's updates without a system call per access. open sizes and maps the file,
 * the methods work on the mapped word through atomic_ref, and the destructor unmaps it.
 */
#include "change_counter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qs::localstore {

namespace {

// Processes share the word through the mapping, so its atomics must not
// fall back to a lock that lives in one process only.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);

constexpr off_t kFileSize = 8;

}  // namespace

// The suffix follows the full file name: a/store.db gives a/store.db-version.
std::filesystem::path counter_path(const std::filesystem::path& store) {
    return store.parent_path() / (store.filename().string() + "-version");
}

std::filesystem::path page_count_path(const std::filesystem::path& store) {
    return store.parent_path() / (store.filename().string() + "-pages");
}

std::unique_ptr<ChangeCounter> ChangeCounter::open(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<ChangeCounter> {
        if (error) *error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    };
    // Without O_TRUNC an existing count survives opening, while a new file is grown with zero
    // bytes and so starts at 0.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot open");
    struct stat info {};
    // Only ever grown: another process may already count in it.
    if (::fstat(fd, &info) != 0 || (info.st_size < kFileSize && ::ftruncate(fd, kFileSize) != 0)) {
        // close may overwrite errno, which fail reads for its message.
        int code = errno;
        ::close(fd);
        errno = code;
        return fail("cannot size");
    }
    void* mapping = ::mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    int code = errno;
    ::close(fd);  // the mapping keeps the file
    errno = code;
    if (mapping == MAP_FAILED) return fail("cannot map");
    return std::unique_ptr<ChangeCounter>(new ChangeCounter(mapping));
}

ChangeCounter::~ChangeCounter() { ::munmap(word_, kFileSize); }

std::uint64_t ChangeCounter::load() const { return std::atomic_ref<std::uint64_t>(*word_).load(std::memory_order_acquire); }

std::uint64_t ChangeCounter::bump() {
    return std::atomic_ref<std::uint64_t>(*word_).fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace qs::localstore

namespace qs::localstore {

// The cast wraps modulo 2^64, so a negative delta subtracts: adding -1 to 3 stores 2 and returns
// 3.
std::uint64_t ChangeCounter::add(std::int64_t delta) {
    return std::atomic_ref<std::uint64_t>(*word_).fetch_add(static_cast<std::uint64_t>(delta), std::memory_order_acq_rel);
}

// Drops whatever is stored, including a count left in the file by an earlier run.
void ChangeCounter::reset() { std::atomic_ref<std::uint64_t>(*word_).store(0, std::memory_order_release); }

}  // namespace qs::localstore
