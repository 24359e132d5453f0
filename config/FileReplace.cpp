#include "config/FileReplace.h"

namespace vg {

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kMaxHostCharacters = 64;
constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace

std::string TooLargeReason(std::uintmax_t maxBytes) {
    constexpr std::uintmax_t kMiB = 1024 * 1024;
    if (maxBytes % kMiB == 0)
        return "is larger than " + std::to_string(maxBytes / kMiB) + " MiB";
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string TemporaryHostPart(std::string_view hostName) {
    std::string host;
    for (const char c : hostName.substr(0, kMaxHostCharacters))
        host += IsHostCharacter(c) ? c : '_';
    return host.empty() ? "localhost" : host;
}

std::string TemporaryFileName(std::string_view fileName, std::string_view host,
                              std::uint64_t random) {
    std::string name(fileName);
    name += '.';
    name += TemporaryHostPart(host);
    name += '.';
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kHexDigits[(random >> shift) & 0xF];
    name += kTemporaryEnd;
    return name;
}

bool IsTemporaryFileName(std::string_view fileName, std::string_view candidate) {
    // "<fileName>." + host + "." + 16 digits + ".tmp", the host at least one character.
    const std::size_t fixed = fileName.size() + 1 + 1 + kRandomDigits + kTemporaryEnd.size();
    if (candidate.size() < fixed + 1 || candidate.size() > fixed + kMaxHostCharacters ||
        candidate.substr(0, fileName.size()) != fileName || candidate[fileName.size()] != '.' ||
        candidate.substr(candidate.size() - kTemporaryEnd.size()) != kTemporaryEnd) {
        return false;
    }
    std::string_view middle = candidate.substr(fileName.size() + 1);
    middle.remove_suffix(kTemporaryEnd.size());
    const std::string_view digits = middle.substr(middle.size() - kRandomDigits);
    const std::string_view host = middle.substr(0, middle.size() - kRandomDigits - 1);
    if (middle[host.size()] != '.')
        return false;
    for (const char c : digits) {
        if (kHexDigits.find(c) == std::string_view::npos)
            return false;
    }
    for (const char c : host) {
        if (!IsHostCharacter(c))
            return false;
    }
    return true;
}

}  // namespace vg
