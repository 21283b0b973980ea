// The end-to-end tests' GTK window: it draws its own title bar and, on a composited screen, its shadow.
//
//   csd_window TITLE LOG [X Y W H]
//
// Writes "window 0x.." (its X window) to LOG once mapped. (GTK takes its focus events through
// XInput 2; the tests watch this window's focus with e2e_tool watch-focus.)
// SPDX-License-Identifier: MIT
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <cstdio>
#include <cstdlib>

namespace {

FILE* logFile = nullptr;

void mapped(GtkWidget* window, gpointer) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    std::fprintf(logFile, "window 0x%lx\n", static_cast<unsigned long>(gdk_x11_window_get_xid(gdkWindow)));
    std::fflush(logFile);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: csd_window TITLE LOG [X Y W H]\n");
        return 2;
    }
    logFile = std::fopen(argv[2], "a");
    if (!logFile) {
        std::fprintf(stderr, "csd_window: cannot write %s\n", argv[2]);
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* header = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(header), argv[1]);
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header), TRUE);
    gtk_window_set_titlebar(GTK_WINDOW(window), header);
    gtk_window_set_title(GTK_WINDOW(window), argv[1]);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new(argv[1]));
    if (argc == 7) {
        // The size and place of what is seen, shadows aside.
        gtk_window_set_default_size(GTK_WINDOW(window), std::atoi(argv[5]), std::atoi(argv[6]));
        gtk_window_move(GTK_WINDOW(window), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    g_signal_connect(window, "map", G_CALLBACK(mapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
