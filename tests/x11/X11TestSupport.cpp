#include "tests/x11/X11TestSupport.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vg::test {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        variables[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& change : changes) {
        const auto equals = change.find('=');
        if (equals == std::string::npos) {
            variables.erase(change);
        } else {
            variables[change.substr(0, equals)] = change;
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, entry] : variables) {
        result.push_back(entry);
    }
    return result;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& stderrFile) {
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(errno));
    }
    if (pid == 0) {
        // Gone with the test program, however that ends; and never writing into its output.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int out = open(stderrFile.empty() ? "/dev/null" : stderrFile.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(out, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// A failed request (say, capturing a window that just went) fails the check that
// follows, not the whole test program.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

int StatusOf(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

}  // namespace

VirtualX::VirtualX(const std::string& screen, const std::vector<std::string>& options) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe");
    }
    // -displayfd: the server picks a free display and writes its number; -noreset keeps
    // RandR monitors when the last client leaves.
    const std::string fd = std::to_string(pipeEnds[1]);
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,    "-screen", "0",
                                     screen,          "-nolisten",  "tcp", "-noreset"};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = Spawn(args, {}, "");
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb " + name_);
    }
}

VirtualX::~VirtualX() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

Child::Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& stderrFile)
    : pid_(Spawn(arguments, environment, stderrFile)) {}

Child::~Child() {
    if (!status_) {
        kill(pid_, SIGKILL);
        int raw = 0;
        waitpid(pid_, &raw, 0);
    }
}

bool Child::Running() {
    return !Wait(std::chrono::milliseconds(0)).has_value();
}

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = StatusOf(raw);
            break;
        }
        if (Clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

bool Child::WaitStopped(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG | WUNTRACED) == pid_) {
            if (WIFSTOPPED(raw)) {
                return true;
            }
            status_ = StatusOf(raw);
            break;
        }
        if (Clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void Child::Signal(int signal) {
    kill(pid_, signal);
}

int RunToEnd(const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment) {
    Child child(arguments, environment, "/dev/null");
    return child.Wait(std::chrono::minutes(2)).value_or(-1);
}

Picture ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.Width >> picture.Height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255) {
        throw std::runtime_error("not a PPM: " + path);
    }
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) *
                          static_cast<std::size_t>(picture.Height) * 3);
    in.read(reinterpret_cast<char*>(picture.Pixels.data()),
            static_cast<std::streamsize>(picture.Pixels.size()));
    return picture;
}

void WritePpm(const Picture& picture, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.Width << " " << picture.Height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.Pixels.data()),
              static_cast<std::streamsize>(picture.Pixels.size()));
}

Picture Render(const std::string& arguments, const std::string& scratchFolder) {
    const std::string out = scratchFolder + "/render.ppm";
    std::vector<std::string> args = {VG_RENDER_TOOL};
    std::istringstream words(arguments);
    for (std::string word; words >> word;) {
        args.push_back(word);
    }
    args.push_back("--out");
    args.push_back(out);
    if (RunToEnd(args) != 0) {
        throw std::runtime_error("vindelgang-render " + arguments + " failed");
    }
    return ReadPpm(out);
}

Picture Crop(const Picture& picture, int left, int top, int width, int height) {
    Picture part{width, height, {}};
    for (int y = top; y < top + height; ++y) {
        const auto* row = picture.Pixels.data() +
                          (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                           static_cast<std::size_t>(left)) *
                              3;
        part.Pixels.insert(part.Pixels.end(), row, row + width * 3);
    }
    return part;
}

Picture Quantised(const Picture& picture, int redBits, int greenBits, int blueBits) {
    Picture result = picture;
    const int bits[3] = {redBits, greenBits, blueBits};
    for (std::size_t i = 0; i < result.Pixels.size(); ++i) {
        const int keep = bits[i % 3];
        result.Pixels[i] = static_cast<std::uint8_t>(result.Pixels[i] & (0xFF << (8 - keep)));
    }
    return result;
}

long Differences(const Picture& a, const Picture& b) {
    if (a.Width != b.Width || a.Height != b.Height) {
        return static_cast<long>(std::max(a.Width * a.Height, b.Width * b.Height));
    }
    long count = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); i += 3) {
        count += std::memcmp(&a.Pixels[i], &b.Pixels[i], 3) != 0 ? 1 : 0;
    }
    return count;
}

Window MakeWindow(Display* display, int x, int y, int width, int height, Visual* visual,
                  int depth) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    unsigned long mask = CWBackPixel | CWBorderPixel | CWOverrideRedirect;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.override_redirect = True;
    if (visual == nullptr) {
        visual = DefaultVisual(display, screen);
        depth = DefaultDepth(display, screen);
    } else {
        attributes.colormap =
            XCreateColormap(display, RootWindow(display, screen), visual, AllocNone);
        mask |= CWColormap;
    }
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        0, depth, InputOutput, visual, mask, &attributes);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XWindowEvent(display, window, StructureNotifyMask, &event);
        if (event.type == MapNotify) {
            break;
        }
    }
    return window;
}

Picture Capture(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    Picture picture{attributes.width, attributes.height, {}};
    if (image == nullptr) {
        return picture;
    }
    const unsigned long masks[3] = {attributes.visual->red_mask, attributes.visual->green_mask,
                                    attributes.visual->blue_mask};
    picture.Pixels.reserve(static_cast<std::size_t>(attributes.width) *
                           static_cast<std::size_t>(attributes.height) * 3);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            for (unsigned long mask : masks) {
                const int shift = std::countr_zero(mask);
                const int bits = std::popcount(mask);
                const unsigned long value = (pixel & mask) >> shift;
                // Widened back to 8 bits with zero low bits (compare with Quantised).
                picture.Pixels.push_back(static_cast<std::uint8_t>(
                    bits >= 8 ? value >> (bits - 8) : value << (8 - bits)));
            }
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture WaitForPicture(Display* display, Window window, const Picture& expected,
                       std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Picture last = Capture(display, window);
    while (!(last == expected) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        last = Capture(display, window);
    }
    return last;
}

bool WaitForDrawing(Display* display, Window window, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        const Picture picture = Capture(display, window);
        for (std::size_t i = 3; i < picture.Pixels.size(); i += 3) {
            if (std::memcmp(&picture.Pixels[i], &picture.Pixels[0], 3) != 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    return false;
}

std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

}  // namespace vg::test
