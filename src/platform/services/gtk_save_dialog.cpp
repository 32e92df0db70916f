/*
 * Shows a native GTK save chooser and hands its outcome to a callback. The dialog is configured
 * first, then it and the callback move into a heap-allocated PendingSave owned by the response
 * signal's closure, so no caller has to keep anything alive. The response handler copies out the
 * path, disconnects itself so that a second response cannot answer again, and calls the callback;
 * free_pending does the cleanup once the closure is released.
 */
#include "platform/services/gtk_save_dialog.h"

#include <memory>

namespace qs::platform::services {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Lives from show to response; the dialog owns it through the signal's
// destroy-notify, so it goes with the dialog whatever way that ends.
struct PendingSave {
    std::unique_ptr<GtkFileChooserNative, GObjectUnref> dialog;
    SaveDialogAnswer answer;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingSave*>(data);
    std::optional<std::filesystem::path> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        // GTK gives null when the selection has no local path; the callback then gets the same
        // empty answer as for a cancel.
        if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = std::filesystem::path(file);
            g_free(file);
        }
    }
    // Moved out before disconnecting, because that gives up the closure owning `pending`; nothing
    // after it may touch `pending`.
    auto answer = std::move(pending->answer);
    // Disconnecting frees `pending`, and with it the last reference to the dialog.
    g_signal_handlers_disconnect_by_data(dialog, data);
    if (answer) answer(std::move(chosen));
}

void free_pending(gpointer data, GClosure*) {
    auto* pending = static_cast<PendingSave*>(data);
    // Taken out first: deleting `pending` with the dialog still inside would drop the reference
    // that the destroy call below needs.
    auto dialog = std::move(pending->dialog);
    delete pending;
    if (dialog) gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(dialog.get()));
}

}  // namespace

void show_gtk_save_dialog(GtkWindow* parent, const SaveDialogRequest& request, SaveDialogAnswer answer) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
    for (const auto& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        // An extension `docx` becomes the pattern `*.docx`.
        for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    // The native chooser is a plain GObject whose new reference is ours, not floating, so the
    // unique_ptr adopts it without a sink.
    auto* pending = new PendingSave{std::unique_ptr<GtkFileChooserNative, GObjectUnref>(dialog), std::move(answer)};
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), pending, free_pending, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace qs::platform::services
