#pragma once
// The GTK save dialog (GtkFileChooserNative: the desktop's own chooser where
// a portal serves one, else GTK's), shown over a window of ours.
#include <gtk/gtk.h>

#include "platform/services/save_dialog.h"

namespace qs::platform::services {

// Answers once, on the main thread, when the writer chose or cancelled.
void show_gtk_save_dialog(GtkWindow* parent, const SaveDialogRequest& request, SaveDialogAnswer answer);

}  // namespace qs::platform::services
