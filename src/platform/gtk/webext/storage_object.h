#pragma once
// The page's `localStorage`: the standard Storage interface (methods,
// `length`, and keys as properties), synchronous over the LocalStore.
//
// The page sees a script Proxy, which the engine's JIT handles far faster
// than a native object whose every property lookup calls out. It keeps what
// it read and trusts it while the store's shared change counter, mapped
// into the page as a buffer, stays where it was; everything else goes to
// native functions the page cannot reach. Uses the JavaScriptCore C API
// because it hands strings over as UTF-16; the GLib wrapper goes through
// UTF-8 and would lose lone surrogates.
#include <JavaScriptCore/JavaScript.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "local_store.h"

namespace qs::localstore {

// Views into strings that outlive the call it is passed to.
struct StorageChange {
    std::optional<TextView> key;  // none: cleared
    std::optional<TextView> old_value;
    std::optional<TextView> new_value;
    std::string url;
};

struct StorageHooks {
    // The process's store, or null with the reason.
    LocalStore* (*store)(std::string* error);
    // A change made by the page `page_id`, for the other windows.
    void (*announce)(std::uint64_t page_id, const StorageChange& change);
};

void set_storage_hooks(StorageHooks hooks);

// Whether the window of `context` is a document of one of `origins`.
bool has_origin(JSContextRef context, const std::vector<std::string>& origins);

// Makes our object the window's `localStorage` (the engine's own stays
// unreachable from this window) and installs the `storage` event dispatcher.
// Answers false when the window refused it.
bool install_local_storage(JSGlobalContextRef context, std::uint64_t page_id);

// Fires `storage` at the window of `context` for a change made elsewhere; a
// window without our object is left alone.
void dispatch_storage_event(JSGlobalContextRef context, const StorageChange& change);

}  // namespace qs::localstore
