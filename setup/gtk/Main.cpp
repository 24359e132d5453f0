// vindelgang-settings: the settings program for the Linux screen saver.
#include <gtk/gtk.h>

#include <cstdio>

#include "setup/gtk/SettingsWindow.h"

int main(int argc, char** argv) {
    gboolean version = FALSE;
    GOptionEntry options[] = {
        {"version", 0, 0, G_OPTION_ARG_NONE, &version, "Show the version and exit", nullptr},
        {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
    };
    GError* error = nullptr;
    if (!gtk_init_with_args(&argc, &argv, "- edit the settings of the Vindelgang screen saver",
                            options, nullptr, &error)) {
        std::fprintf(stderr, "vindelgang-settings: %s\n",
                     error ? error->message : "cannot open the display");
        return 2;
    }
    if (version) {
        std::printf("vindelgang-settings %s\n", VG_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "vindelgang-settings: unexpected argument '%s'\n", argv[1]);
        return 2;
    }
    g_set_application_name("Vindelgang");
    vg::gtk::TSettingsWindow window;
    window.Show();
    gtk_main();
    return 0;
}
