#include "config/FileReplace.h"

namespace vg {

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
// Process ids of every platform fit in nine decimal digits without overflow.
constexpr std::size_t kMaxIdDigits = 9;

}  // namespace

std::string TemporaryFileName(std::string_view fileName, std::uint32_t processId) {
    std::string name(fileName);
    name += '.';
    name += std::to_string(processId);
    name += kTemporaryEnd;
    return name;
}

std::optional<std::uint32_t> TemporaryFileOwner(std::string_view fileName,
                                                std::string_view candidate) {
    if (candidate.size() <= fileName.size() + 1 + kTemporaryEnd.size() ||
        candidate.substr(0, fileName.size()) != fileName || candidate[fileName.size()] != '.' ||
        candidate.substr(candidate.size() - kTemporaryEnd.size()) != kTemporaryEnd) {
        return std::nullopt;
    }
    const std::string_view digits = candidate.substr(
        fileName.size() + 1, candidate.size() - fileName.size() - 1 - kTemporaryEnd.size());
    if (digits.size() > kMaxIdDigits || digits.front() == '0')
        return std::nullopt;
    std::uint32_t id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return id;
}

}  // namespace vg
