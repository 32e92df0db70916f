// The platform's floor for the start-up benchmark: a bare GTK window with one
// WebKitGTK view showing a page with one script, nothing else. It paints the
// way the program does on this machine, so the two are weighed alike.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>

#include "platform/gtk/painting.h"

int main(int argc, char** argv) {
    auto start = std::chrono::steady_clock::now();
    gtk_init(&argc, &argv);
    qs::platform::prefer_cpu_painting_without_gpu();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
    gtk_window_maximize(GTK_WINDOW(window));
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                              "<!doctype html><title>bare</title><script>performance.mark('qs:first-script')</script>",
                              "http://bare.localhost/");
    gtk_widget_show_all(window);
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto* begin = static_cast<std::chrono::steady_clock::time_point*>(data);
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *begin);
            std::fprintf(stderr, "[startup] setup() reached in %lldms\n", static_cast<long long>(ms.count()));
            return G_SOURCE_REMOVE;
        },
        &start);
    gtk_main();
    return 0;
}
