// The web-process side: loaded by WebKit into every web process of the
// program's context. Gives our own documents the program's local storage and
// turns other windows' changes into `storage` events.
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "change_counter.h"
#include "local_store.h"
#include "protocol.h"
#include "storage_object.h"

namespace qs::localstore {

namespace {

struct ExtensionState {
    WebKitWebExtension* extension = nullptr;
    std::string store_path;
    std::vector<std::string> own_origins;
    std::unique_ptr<LocalStore> store;
    std::string open_error;
    // Live pages of the whole program; null: unknown, so always announce.
    std::unique_ptr<ChangeCounter> pages;
};

ExtensionState* state = nullptr;

// Opened on first use: a process that shows no page of ours never touches it.
LocalStore* process_store(std::string* error) {
    if (!state->store && state->open_error.empty()) {
        auto opened = LocalStore::open(state->store_path, {.max_page_count = std::nullopt, .checkpoints_elsewhere = true});
        if (opened)
            state->store = std::move(opened.value());
        else
            state->open_error = opened.error().message;
    }
    if (!state->store && error) *error = state->open_error;
    return state->store.get();
}

// The GLib wrapper's context carries strings as UTF-8; the C API one keeps
// them UTF-16, which the store needs.
JSGlobalContextRef page_world_context(WebKitFrame* frame) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return webkit_frame_get_javascript_global_context(frame);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

GVariant* text_variant(const std::optional<TextView>& text) {
    GVariant* bytes = nullptr;
    if (text)
        bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, text->data(), text->size() * sizeof(char16_t), 1);
    return g_variant_new_maybe(G_VARIANT_TYPE_BYTESTRING, bytes);
}

std::optional<Text> variant_text(GVariant* maybe) {
    GVariant* bytes = g_variant_get_maybe(maybe);
    if (!bytes) return std::nullopt;
    gsize size = 0;
    auto* data = static_cast<const char16_t*>(g_variant_get_fixed_array(bytes, &size, 1));
    Text text(data ? data : u"", size / sizeof(char16_t));
    g_variant_unref(bytes);
    return text;
}

void announce(std::uint64_t page_id, const StorageChange& change) {
    // With no other window, sending a large old and new value would be pure
    // cost (copied twice and carried to the program for nobody).
    if (state->pages && state->pages->load() <= 1) return;
    WebKitWebPage* page = webkit_web_extension_get_page(state->extension, page_id);
    if (!page) return;
    GVariant* parameters = g_variant_new("(@may@may@mays)", text_variant(change.key), text_variant(change.old_value),
                                         text_variant(change.new_value), change.url.c_str());
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(kChangedMessage, parameters), nullptr, nullptr,
                                         nullptr);
}

void on_window_object_cleared(WebKitScriptWorld*, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
    JSGlobalContextRef context = page_world_context(frame);
    if (!context || !has_origin(context, state->own_origins)) return;
    if (!install_local_storage(context, webkit_web_page_get_id(page)))
        g_warning("[local-storage] could not install local storage in %s", webkit_frame_get_uri(frame));
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    if (std::strcmp(webkit_user_message_get_name(message), kChangedMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kChangedType))) return TRUE;
    GVariant* key = g_variant_get_child_value(parameters, 0);
    GVariant* old_value = g_variant_get_child_value(parameters, 1);
    GVariant* new_value = g_variant_get_child_value(parameters, 2);
    const char* url = nullptr;
    g_variant_get_child(parameters, 3, "&s", &url);
    auto key_text = variant_text(key), old_text = variant_text(old_value), new_text = variant_text(new_value);
    StorageChange change{key_text, old_text, new_text, url ? url : ""};
    g_variant_unref(key);
    g_variant_unref(old_value);
    g_variant_unref(new_value);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the page world of the top document is all we need
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (JSGlobalContextRef context = frame ? page_world_context(frame) : nullptr)
        dispatch_storage_event(context, change);
    return TRUE;
}

void on_page_gone(gpointer, GObject*) {
    if (state->pages) state->pages->add(-1);
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    // Counted before the page shows any document, so no window can miss an
    // event for want of having been counted.
    if (state->pages) {
        state->pages->add(1);
        g_object_weak_ref(G_OBJECT(page), on_page_gone, nullptr);
    }
    g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

}  // namespace qs::localstore

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* data) {
    using namespace qs::localstore;
    auto* variant = const_cast<GVariant*>(data);
    if (!variant || !g_variant_is_of_type(variant, G_VARIANT_TYPE(kInitDataType))) {
        g_warning("[local-storage] the extension was loaded without its settings; local storage stays the engine's");
        return;
    }
    state = new ExtensionState;  // lives as long as the process
    state->extension = extension;
    const char* path = nullptr;
    GVariantIter* origins = nullptr;
    g_variant_get(variant, "(&sas)", &path, &origins);
    state->store_path = path;
    const char* origin = nullptr;
    while (g_variant_iter_loop(origins, "&s", &origin)) state->own_origins.emplace_back(origin);
    g_variant_iter_free(origins);
    state->pages = ChangeCounter::open(page_count_path(state->store_path));

    set_storage_hooks({process_store, announce});
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                     G_CALLBACK(on_window_object_cleared), nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
}
