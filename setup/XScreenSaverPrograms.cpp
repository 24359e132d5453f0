#include "setup/XScreenSaverPrograms.h"

#include <vector>

namespace vg {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Resource = "programs:";

struct TLine {
    std::string_view Body;  // without its line end
    std::string_view End;   // "\n", "\r\n" or empty at the end of the file
};

std::vector<TLine> SplitLines(std::string_view text) {
    std::vector<TLine> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        std::size_t bodyEnd = newline;
        if (bodyEnd > 0 && text[bodyEnd - 1] == '\r') {
            --bodyEnd;
        }
        lines.push_back({text.substr(0, bodyEnd), text.substr(bodyEnd, newline + 1 - bodyEnd)});
        text.remove_prefix(newline + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

std::string_view LeadingBlanks(std::string_view s) {
    return s.substr(0, std::min(s.find_first_not_of(Blanks), s.size()));
}

// An odd number of backslashes at the end joins the next line; an even number is
// escaped backslashes.
bool Continues(std::string_view body) {
    std::size_t count = 0;
    while (count < body.size() && body[body.size() - 1 - count] == '\\') {
        ++count;
    }
    return count % 2 == 1;
}

// The program an entry runs: after the disabling "-", the visual and the quoted name.
std::string_view CommandOf(std::string_view entry) {
    entry = TrimBlanks(entry);
    if (!entry.empty() && entry.front() == '-') {
        entry = TrimBlanks(entry.substr(1));
    }
    const std::size_t wordEnd = std::min(entry.find_first_of(" \t\""), entry.size());
    if (wordEnd > 0 && entry[wordEnd - 1] == ':') {
        entry = TrimBlanks(entry.substr(wordEnd));
    }
    if (!entry.empty() && entry.front() == '"') {
        const std::size_t close = entry.find('"', 1);
        entry = close == std::string_view::npos ? std::string_view{}
                                                : TrimBlanks(entry.substr(close + 1));
    }
    const std::string_view command =
        entry.substr(0, std::min(entry.find_first_of(Blanks), entry.size()));
    return command.substr(
        command.find_last_of('/') == std::string_view::npos ? 0 : command.find_last_of('/') + 1);
}

}  // namespace

bool ProgramsListHas(std::string_view listValue, std::string_view program) {
    while (true) {
        const std::size_t separator = listValue.find("\\n");
        if (CommandOf(listValue.substr(0, separator)) == program) {
            return true;
        }
        if (separator == std::string_view::npos) {
            return false;
        }
        listValue.remove_prefix(separator + 2);
    }
}

TProgramsChange AddToProgramsList(std::string_view fileText, std::string_view entry,
                                  std::string_view program) {
    const std::vector<TLine> lines = SplitLines(fileText);
    // The daemon takes the last "programs:" resource of the file, so that one gets the
    // entry. A resource begins on a line that no continuation reaches.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool continued = i > 0 && Continues(lines[i - 1].Body);
        if (!continued && TrimBlanks(lines[i].Body).substr(0, Resource.size()) == Resource) {
            header = i;
        }
    }
    if (header == lines.size()) {
        return {TProgramsEdit::NoProgramsList, std::string(fileText)};
    }

    // The value's lines: the header and every line a continuation reaches.
    std::size_t last = header;
    while (Continues(lines[last].Body) && last + 1 < lines.size()) {
        ++last;
    }
    // The value, and where an entry ends: after line i when the value up to the end of
    // that line ends with the separator "\n" or is still empty. A new line goes in there
    // without splitting an entry, however many lines an entry is continued over.
    std::string value;
    std::vector<bool> endsEntry(last + 1, false);
    for (std::size_t i = header; i <= last; ++i) {
        std::string_view body = lines[i].Body;
        if (i == header) {
            body.remove_prefix(body.find(':') + 1);
        }
        if (Continues(body)) {
            body.remove_suffix(1);
        }
        value += body;
        const std::string_view trimmed = TrimBlanks(value);
        endsEntry[i] = trimmed.empty() || trimmed.ends_with("\\n");
    }
    if (ProgramsListHas(value, program)) {
        return {TProgramsEdit::AlreadyListed, std::string(fileText)};
    }

    const std::string_view lineEnd = lines[header].End.empty() ? "\n" : lines[header].End;
    // Offsets into fileText of the start of each line.
    std::vector<std::size_t> starts;
    for (std::size_t offset = 0; const TLine& line : lines) {
        starts.push_back(offset);
        offset += line.Body.size() + line.End.size();
    }

    std::size_t after = last;  // none before the value's last line
    for (std::size_t i = header; i < last; ++i) {
        if (endsEntry[i]) {
            after = i;
        }
    }

    std::string text;
    if (after < last) {
        // Our line goes in after the last entry that ends before the value's last line,
        // continued into the line after it; the lines around it stay as they are.
        // Indented like the line after it, or like the first line of the entry before
        // it when the line after is blank.
        std::string_view indent = "\t\t";
        const auto HasText = [&](std::size_t i) {
            const std::string_view blanks = LeadingBlanks(lines[i].Body);
            return !blanks.empty() && TrimBlanks(lines[i].Body) != "\\" &&
                   blanks.size() < lines[i].Body.size();
        };
        if (HasText(after + 1)) {
            indent = LeadingBlanks(lines[after + 1].Body);
        } else {
            for (std::size_t i = after; i > header; --i) {
                if (endsEntry[i - 1] && HasText(i)) {
                    indent = LeadingBlanks(lines[i].Body);
                    break;
                }
            }
        }
        text.append(fileText.substr(0, starts[after + 1]));
        text.append(indent);
        text.append(entry);
        text.append(" \\n\\");
        text.append(lineEnd);
        text.append(fileText.substr(starts[after + 1]));
    } else {
        // No entry ends before the last line (a list on one line, or one entry over
        // several): the last line is continued into ours.
        text.append(fileText.substr(0, starts[last] + lines[last].Body.size()));
        text.append(endsEntry[last] ? "\\" : " \\n\\");
        text.append(lineEnd);
        text.append("\t\t");
        text.append(entry);
        text.append(" \\n");
        text.append(lines[last].End);
        text.append(
            fileText.substr(starts[last] + lines[last].Body.size() + lines[last].End.size()));
    }
    return {TProgramsEdit::Added, std::move(text)};
}

}  // namespace vg
