// "Add to XScreenSaver" on a given file, for the test that has the daemon itself read
// the result: adds the entry (the standard list from DEFAULTS where the file has none)
// and prints where the entry stands in the last programs list, counted from 1 as the
// daemon's "-select" counts.
//     vg_add_to_daemon_file FILE DEFAULTS
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "setup/XScreenSaverFile.h"

namespace {

bool Continues(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[line.size() - 1 - count] == '\\')
        ++count;
    return count % 2 == 1;
}

// The position of the entry running `program` in the value of the file's last
// "programs:" resource; 0 when there is none.
int Position(const std::string& text, std::string_view program) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool continued = i > 0 && Continues(lines[i - 1]);
        const std::size_t first = lines[i].find_first_not_of(" \t");
        if (continued || first == std::string::npos || lines[i].compare(first, 9, "programs:") != 0)
            continue;
        value.clear();
        for (std::size_t j = i; j < lines.size(); ++j) {
            std::string body = j == i ? lines[j].substr(first + 9) : lines[j];
            const bool more = Continues(body);
            if (more)
                body.pop_back();
            value += body;
            if (!more)
                break;
        }
    }
    int position = 0;
    for (std::size_t at = 0; at <= value.size();) {
        const std::size_t end = std::min(value.find("\\n", at), value.size());
        const std::string entry = value.substr(at, end - at);
        if (entry.find_first_not_of(" \t") != std::string::npos) {
            ++position;
            if (entry.find(program) != std::string::npos)
                return position;
        }
        at = end + 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vg_add_to_daemon_file FILE DEFAULTS\n");
        return 2;
    }
    const vg::TDaemonFileResult result = vg::AddToDaemonFile(argv[1], argv[2]);
    if (result.Outcome != vg::TDaemonFileOutcome::Added &&
        result.Outcome != vg::TDaemonFileOutcome::AddedWithStandardList) {
        std::fprintf(stderr, "not added (outcome %d)\n", static_cast<int>(result.Outcome));
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::printf("%d\n", Position(text, "vindelgang --root"));
    return 0;
}
