/*
 * Takes the store's lock, gets its file ready, points the web context at the extension and then
 * starts the background checkpoints. The order matters: the file and the shared page count are
 * touched only once the lock is held, and the checkpointer opens a store that has already been
 * prepared. A failed step throws, which releases the lock. The two message functions let the
 * program relay one page's change to another view.
 */
#include "host.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <stdexcept>

#include "change_counter.h"
#include "checkpointer.h"
#include "protocol.h"

namespace qs::localstore {

namespace {

std::filesystem::path extension_dir() {
    // The link leads to the running binary whatever the working directory, so the extension is
    // looked for beside it: /opt/app/bin/prog gives a directory inside /opt/app/bin.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("[local-storage] cannot find the program's own path: " + ec.message());
    return exe.parent_path() / kExtensionDirName;
}

// The web processes leave checkpoints to the program: a beat of them keeps
// the WAL small without any page's write paying for one.
constexpr std::chrono::milliseconds kCheckpointPace{500};

// The lock, and the checkpoints that run for as long as it is held.
class HostedStore final : public StoreLock {
public:
    // The base takes over the lock before the checkpointer starts. Destruction runs the other way,
    // so the checkpointer finishes its last work on the file while the lock is still held.
    HostedStore(std::unique_ptr<StoreLock> lock, const std::filesystem::path& path)
        : StoreLock(std::move(*lock)), checkpointer_(path, kCheckpointPace) {}

private:
    Checkpointer checkpointer_;
};

}  // namespace

std::unique_ptr<StoreLock> attach_local_storage(WebKitWebContext* context, const std::filesystem::path& data_dir,
                                                const std::vector<std::string>& own_origins) {
    std::string error;
    auto lock = try_lock_store(data_dir, &error);
    if (!lock) {
        // An empty error means the lock is held elsewhere; a filled one means that taking it
        // failed for another reason.
        if (error.empty())
            throw std::runtime_error("[local-storage] another copy of Quillstead is running on " + data_dir.string() +
                                     "; this one exits");
        throw std::runtime_error("[local-storage] " + error);
    }

    auto path = store_path(data_dir);
    auto prepared = prepare_store(path);
    if (!prepared) throw std::runtime_error("[local-storage] cannot open " + path.string() + ": " + prepared.error().message);
    if (const auto& kept = prepared.value().set_aside) {
        const auto& recovery = prepared.value().recovery;
        spdlog::warn("[local-storage] the store was damaged; kept it as {} and read {} key(s) back into a new one ({})",
                     kept->string(), recovery.recovered_keys,
                     recovery.complete ? "every row" : "some rows could not be read");
    }

    // No page of this run exists yet; a count left by a run that crashed
    // would only make pages announce changes nobody hears.
    if (auto pages = ChangeCounter::open(page_count_path(path))) pages->reset();

    auto dir = extension_dir();
    if (!std::filesystem::exists(dir / kExtensionFileName))
        throw std::runtime_error("[local-storage] the web-process extension is missing: " +
                                 (dir / kExtensionFileName).string());
    // WebKit reads the directory when it launches a web process, so this has to come before the
    // context loads a page.
    webkit_web_context_set_web_extensions_directory(context, dir.c_str());
    GVariantBuilder origins;
    g_variant_builder_init(&origins, G_VARIANT_TYPE("as"));
    for (const auto& origin : own_origins) g_variant_builder_add(&origins, "s", origin.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new(kInitDataType, path.c_str(), &origins));
    try {
        return std::make_unique<HostedStore>(std::move(lock), path);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("[local-storage] ") + error.what());
    }
}

bool is_change_message(WebKitUserMessage* message) {
    return std::strcmp(webkit_user_message_get_name(message), kChangedMessage) == 0;
}

void forward_change(WebKitUserMessage* message, WebKitWebView* other) {
    // The payload goes on as it came; the receiving page checks its type before reading it.
    GVariant* parameters = webkit_user_message_get_parameters(message);
    webkit_web_view_send_message_to_page(other, webkit_user_message_new(kChangedMessage, parameters), nullptr,
                                         nullptr, nullptr);
}

}  // namespace qs::localstore
