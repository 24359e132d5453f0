// vindelgang-settings: the settings program for the Linux screen saver.
#include <gtk/gtk.h>

#include <cstdio>
#include <string_view>

#include "VindelgangVersion.h"
#include "setup/gtk/SettingsWindow.h"

int main(int argc, char** argv) {
    // gtk_init_with_args opens the display before it returns, so --version is answered
    // first: it must work without a display (in scripts, over ssh, in a package check).
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--version") {
            std::printf("vindelgang-settings %s\n", VG_VERSION_STRING);
            return 0;
        }
    }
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
        std::printf("vindelgang-settings %s\n", VG_VERSION_STRING);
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
