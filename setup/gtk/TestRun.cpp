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

// How a Test's hack ended: its wait status, and the last line it wrote on standard error.
struct TTestOutcome {
    gint WaitStatus = 0;
    std::string LastLine;
};

// What the hack writes on standard error goes on to this program's and is kept, line by
// line, so that a hack that cannot start can be told why.
struct TTestWatch {
    GMainLoop* Loop = nullptr;
    TTestOutcome Outcome;
    std::string Partial;
    bool Ended = false;
    bool Drained = false;
};

gboolean OnHackOutput(GIOChannel* channel, GIOCondition, gpointer data) {
    auto* watch = static_cast<TTestWatch*>(data);
    char buffer[4096];
    const ssize_t count = ::read(g_io_channel_unix_get_fd(channel), buffer, sizeof buffer);
    if (count <= 0) {
        watch->Drained = true;
        if (watch->Ended) {
            g_main_loop_quit(watch->Loop);
        }
        return G_SOURCE_REMOVE;
    }
    (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(count));
    watch->Partial.append(buffer, static_cast<std::size_t>(count));
    std::size_t end = 0;
    while ((end = watch->Partial.find('\n')) != std::string::npos) {
        if (end > 0) {
            watch->Outcome.LastLine = watch->Partial.substr(0, end);
        }
        watch->Partial.erase(0, end + 1);
    }
    return G_SOURCE_CONTINUE;
}

// Runs the hack (no shell: the arguments go as they are) with the settings on
// HackSettingsFd and no other descriptor of this program, and waits for it to end
// while the window's events go on being handled.
TTestOutcome RunAndWait(const std::vector<std::string>& command, int settingsFd) {
    std::vector<gchar*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t parent = getpid();
    const gint sources[] = {settingsFd};
    const gint targets[] = {HackSettingsFd};
    GPid pid = 0;
    gint errors = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes_and_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                          EndWithThisProgram, &parent, -1, -1, -1, sources, targets,
                                          1, &pid, nullptr, nullptr, &errors, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(message);
    }
    TTestWatch watch;
    watch.Loop = g_main_loop_new(nullptr, FALSE);
    GIOChannel* channel = g_io_channel_unix_new(errors);
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                   OnHackOutput, &watch);
    g_child_watch_add(
        pid,
        [](GPid child, gint status, gpointer data) {
            auto* state = static_cast<TTestWatch*>(data);
            g_spawn_close_pid(child);
            state->Outcome.WaitStatus = status;
            state->Ended = true;
            if (state->Drained) {
                g_main_loop_quit(state->Loop);
            }
        },
        &watch);
    g_main_loop_run(watch.Loop);
    g_main_loop_unref(watch.Loop);
    g_io_channel_unref(channel);
    ::close(errors);
    if (!watch.Partial.empty()) {
        watch.Outcome.LastLine = watch.Partial;
    }
    return watch.Outcome;
}

}  // namespace

std::filesystem::path HackToRun(int language) {
    const char* path = std::getenv("PATH");
    const auto hack = FindHack(OwnFolder(), path ? path : "", IsExecutableFile);
    if (!hack) {
        throw std::runtime_error(
            FormatText(ProgramText(TProgramText::HackNotFound, language), HackName));
    }
    return *hack;
}

void RunTest(const TSettings& settings, int language, GtkWidget* window) {
    const std::filesystem::path hack = HackToRun(language);
    IniFile text;
    WriteSettingsInto(text, settings);
    const TestSettingsFile file(text.Bytes());
    gtk_widget_set_sensitive(window, FALSE);
    TTestOutcome outcome;
    try {
        outcome = RunAndWait(TestCommand(hack, HackSettingsPath), file.Fd());
    } catch (...) {
        gtk_widget_set_sensitive(window, TRUE);
        throw;
    }
    gtk_widget_set_sensitive(window, TRUE);
    // Input ends a Test's saver with status 0; anything else is a saver that could not
    // run (no display, no compositor), which would otherwise leave no trace but a line on
    // a terminal the user may not have.
    GError* failure = nullptr;
    if (!g_spawn_check_wait_status(outcome.WaitStatus, &failure)) {
        std::string reason = outcome.LastLine.empty() ? failure->message : outcome.LastLine;
        g_error_free(failure);
        throw std::runtime_error(FormatText(ProgramText(TProgramText::TestFailed, language), reason));
    }
}

}  // namespace vg::gtk
