// The failures the run configuration raises. They carry the bare text; the
// application's error report adds the full stop when it shows one.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vg {

// A text that should hold a number (a colour in the settings file, the
// password-change window handle) holds none.
class EConvertError : public std::runtime_error {
  public:
    explicit EConvertError(std::string_view text) : std::runtime_error(Message(text)) {}

  private:
    // Built by appending: "'" + text trips a false -Wrestrict of GCC 12 at -O3.
    static std::string Message(std::string_view text) {
        std::string message;
        message.reserve(text.size() + 32);
        message.append(1, '\'');
        message.append(text);
        message.append("' is not a valid integer value");
        return message;
    }
};

// A settings file exists but cannot be read; the message is the reason ("Permission
// denied", "is a folder", "is not a regular file", "is larger than 1 MiB").
class EReadError : public std::runtime_error {
  public:
    explicit EReadError(const std::string& reason) : std::runtime_error(reason) {}
};

// The settings file could not be written; the message names the file's bare name.
class EWriteError : public std::runtime_error {
  public:
    EWriteError() : std::runtime_error("Unable to write to Vindelgang.ini") {}
};

}  // namespace vg
