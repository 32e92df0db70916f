/*
 * Hooks a caller's guard into a web view's key presses. Each GTK key event is reduced to a
 * KeyPress, with the key read by keyboard position, and the guard's answer decides whether the
 * event goes on to the web view. The signal connection owns the guard.
 */
#include "platform/key_guard.h"

#include <gtk/gtk.h>

namespace qs::platform {

namespace {

// The Latin key at this keyboard position in the first layout group, so
// Ctrl+R works on a Cyrillic layout too.
guint base_keyval(GdkEventKey* event) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    // Group 0 and no modifiers make the result independent of the active layout and of Shift or
    // Ctrl: with a Latin first group, the R position gives r even when the event carries a
    // Cyrillic letter.
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), 0, &keyval, nullptr,
                                            nullptr, nullptr))
        return gdk_keyval_to_lower(keyval);
    return gdk_keyval_to_lower(event->keyval);
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* guard = static_cast<KeyGuard*>(data);
    KeyPress press;
    guint key = event->keyval == GDK_KEY_F5 ? GDK_KEY_F5 : base_keyval(event);
    if (key == GDK_KEY_F5) press.key = KeyPress::Key::F5;
    else if (key == GDK_KEY_r) press.key = KeyPress::Key::R;
    else if (key == GDK_KEY_s) press.key = KeyPress::Key::S;
    press.control = event->state & GDK_CONTROL_MASK;
    press.alt = event->state & GDK_MOD1_MASK;
    press.shift = event->state & GDK_SHIFT_MASK;
    // TRUE stops the signal, so the web view's own handler does not get the key.
    return (*guard)(press) ? TRUE : FALSE;
}

void free_guard(gpointer data, GClosure*) { delete static_cast<KeyGuard*>(data); }

}  // namespace

Result<void> add_key_guard(void* web_view, KeyGuard guard) {
    if (!web_view || !GTK_IS_WIDGET(web_view)) return fail("the window has no web view");
    auto id = g_signal_connect_data(GTK_WIDGET(web_view), "key-press-event", G_CALLBACK(on_key),
                                    new KeyGuard(std::move(guard)), free_guard, GConnectFlags(0));
    if (id == 0) return fail("key-press-event could not be connected");
    return {};
}

}  // namespace qs::platform
