// The settings program's Test (see TestRun.h).
#include "setup/gtk/TestRun.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "config/ShownText.h"
#include "setup/HackLocation.h"
#include "setup/ProgramTexts.h"

namespace vg::gtk {

namespace {

std::filesystem::path OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The Test's settings as a file without a name: written through the descriptor it
// was made with, read by the hack through the copy it inherits, and gone with the last
// of the two, however either ends. No name, so nothing to remove and nothing that
// another program could put in its place.
class TestSettingsFile {
  public:
    explicit TestSettingsFile(std::string_view bytes)
        : fd_(memfd_create("vindelgang-test.ini", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error(std::string("Cannot hold the settings for the Test: ") +
                                     std::strerror(errno));
        }
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                const int error = errno;
                ::close(fd_);
                throw std::runtime_error(std::string("Cannot hold the settings for the Test: ") +
                                         std::strerror(error));
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    ~TestSettingsFile() { ::close(fd_); }
    TestSettingsFile(const TestSettingsFile&) = delete;
    TestSettingsFile& operator=(const TestSettingsFile&) = delete;

    int Fd() const { return fd_; }

  private:
    int fd_;
};

// The descriptor the hack finds its settings on, and the name it opens them by.
constexpr int HackSettingsFd = 3;
const std::filesystem::path HackSettingsPath = "/dev/fd/3";

// Runs in the child between fork and exec, so only async-signal-safe calls: the hack
// gets SIGTERM when this program's main thread (the one that started it) ends in any
// way, SIGKILL included. A program that ended before the request took effect is no
// longer the parent; the check closes that gap.
void EndWithThisProgram(gpointer parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != *static_cast<const pid_t*>(parent)) {
        _exit(127);
    }
}

// Runs the hack (no shell: the arguments go as they are) with the settings on
// HackSettingsFd and no other descriptor of this program, and waits for it to end
// while the window's events go on being handled.
void RunAndWait(const std::vector<std::string>& command, int settingsFd) {
    std::vector<gchar*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t parent = getpid();
    const gint sources[] = {settingsFd};
    const gint targets[] = {HackSettingsFd};
    GPid pid = 0;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes_and_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                          EndWithThisProgram, &parent, -1, -1, -1, sources, targets,
                                          1, &pid, nullptr, nullptr, nullptr, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(message);
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_child_watch_add(
        pid,
        [](GPid child, gint, gpointer data) {
            g_spawn_close_pid(child);
            g_main_loop_quit(static_cast<GMainLoop*>(data));
        },
        loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
}

}  // namespace

void RunTest(const TSettings& settings, int language, GtkWidget* window) {
    const char* path = std::getenv("PATH");
    const auto hack = FindHack(OwnFolder(), path ? path : "", IsExecutableFile);
    if (!hack) {
        throw std::runtime_error(
            FormatText(ProgramText(TProgramText::HackNotFound, language), HackName));
    }
    IniFile text;
    WriteSettingsInto(text, settings);
    const TestSettingsFile file(text.Bytes());
    gtk_widget_set_sensitive(window, FALSE);
    try {
        RunAndWait(TestCommand(*hack, HackSettingsPath), file.Fd());
    } catch (...) {
        gtk_widget_set_sensitive(window, TRUE);
        throw;
    }
    gtk_widget_set_sensitive(window, TRUE);
}

}  // namespace vg::gtk
