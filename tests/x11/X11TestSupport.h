// What the hack's tests need around it: a virtual X server of their own, child
// processes with a chosen environment, windows made by "another program" (the
// test), and the pictures in them.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vg::test {

// Xvfb on a free display number, stopped when the object goes.
class VirtualX {
  public:
    // `screen` as Xvfb's -screen takes it, e.g. "1024x768x24"; `options` go to Xvfb too.
    explicit VirtualX(const std::string& screen, const std::vector<std::string>& options = {});
    ~VirtualX();
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    const std::string& Name() const { return name_; }  // ":N"
    Display* Connection() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// A started program; killed (SIGKILL) if still running when the object goes.
class Child {
  public:
    // `environment` entries replace or add "NAME=value"; "NAME" alone removes NAME.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& stderrFile = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // The exit status (128 + n for signal n), or nothing when it still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Whether it stopped (SIGSTOP) within `timeout`; false when it ended or still runs.
    bool WaitStopped(std::chrono::milliseconds timeout);
    void Signal(int signal);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end and returns its exit status.
int RunToEnd(const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {});

// R, G, B bytes per pixel, rows top to bottom.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    bool operator==(const Picture&) const = default;
};

Picture ReadPpm(const std::string& path);
void WritePpm(const Picture& picture, const std::string& path);
// The picture vindelgang-render draws with these arguments added to --out.
Picture Render(const std::string& arguments, const std::string& scratchFolder);
// A part of a picture.
Picture Crop(const Picture& picture, int left, int top, int width, int height);
// Each channel reduced to its top `redBits`, `greenBits`, `blueBits` bits.
Picture Quantised(const Picture& picture, int redBits, int greenBits, int blueBits);
// How many pixels differ (all of them when the sizes differ).
long Differences(const Picture& a, const Picture& b);

// A mapped window of the test's own, in the given visual and depth (the screen's
// default when visual is null).
Window MakeWindow(Display* display, int x, int y, int width, int height, Visual* visual = nullptr,
                  int depth = 0);
// The window's content as RGB, through its visual's channel masks.
Picture Capture(Display* display, Window window);
// Polls the window until it shows `expected` or `timeout` passes; returns the last capture.
Picture WaitForPicture(Display* display, Window window, const Picture& expected,
                       std::chrono::milliseconds timeout);
// Polls until the window shows something other than one flat colour.
bool WaitForDrawing(Display* display, Window window, std::chrono::milliseconds timeout);

std::string Hex(unsigned long value);

}  // namespace vg::test
