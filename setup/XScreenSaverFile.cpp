#include "setup/XScreenSaverFile.h"

#include "config/FileReplace.h"
#include "config/FileSettle.h"
#include "config/IniFile.h"
#include "setup/XScreenSaverPrograms.h"

namespace vg {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view DefaultsResource = "*programs:";

// Whether an odd number of backslashes ends the line (it continues on the next).
bool Continues(std::string_view line) {
    // Lines are cut at the newline only, so a CRLF file leaves a '\r' here that would hide the
    // backslash before it.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t count = 0;
    while (count < line.size() && line[line.size() - 1 - count] == '\\')
        ++count;
    // Two backslashes are one escaped backslash and end the value; one or three continue it.
    return count % 2 == 1;
}

// The text of a file as it now stands; nothing when it is missing.
struct TFileState {
    TFileLoad Load;
    std::string Bytes;
    std::string Reason;
};

TFileState Read(const std::filesystem::path& path) {
    TFileState state;
    state.Load = LoadFileBytes(path, state.Bytes, &state.Reason);
    return state;
}

// A first line for a file we make, as the daemon's own files begin.
constexpr std::string_view NewFileHeader =
    "# XScreenSaver Preferences File\n"
    "# Made by vindelgang-settings: the standard list of screen savers and Vindelgang.\n";

}  // namespace

std::optional<std::string> StandardProgramsResource(std::string_view defaultsText) {
    std::size_t at = 0;
    while (at < defaultsText.size()) {
        const std::size_t end = std::min(defaultsText.find('\n', at), defaultsText.size());
        std::string_view line = defaultsText.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(Blanks);
        if (first != std::string_view::npos &&
            line.substr(first, DefaultsResource.size()) == DefaultsResource) {
            // This line and every line its continuations reach, as they stand.
            std::size_t stop = end;
            std::string_view last = line;
            // The size test keeps stop + 1 within the text when the very last line still ends in a
            // backslash.
            while (Continues(last) && stop < defaultsText.size()) {
                const std::size_t next =
                    std::min(defaultsText.find('\n', stop + 1), defaultsText.size());
                last = defaultsText.substr(stop + 1, next - stop - 1);
                stop = next;
            }
            // Skips the leading blanks and the "*", and stops before the last newline, which is
            // then added back even if the text had none. With at = 100, first = 2 and stop = 150,
            // it copies 47 bytes from offset 103.
            std::string resource(defaultsText.substr(at + first + 1, stop - at - first - 1));
            resource += '\n';
            return resource;
        }
        at = end + 1;
    }
    return std::nullopt;
}

TDaemonFileResult AddToDaemonFile(const std::filesystem::path& file,
                                  const std::filesystem::path& defaults,
                                  const std::function<void()>& beforeReplace,
                                  const TSettle& settle) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Not a file another program is still writing in place, half done.
        if (!WaitUntilSettled(file, settle))
            return {TDaemonFileOutcome::ChangedMeanwhile, {}};
        const TFileState read = Read(file);
        if (read.Load == TFileLoad::Unreadable)
            return {TDaemonFileOutcome::Unreadable, read.Reason};

        TProgramsChange change{TProgramsEdit::NoProgramsList, read.Bytes};
        if (read.Load == TFileLoad::Loaded)
            change = AddToProgramsList(read.Bytes);
        if (change.Edit == TProgramsEdit::AlreadyListed)
            return {TDaemonFileOutcome::AlreadyListed, {}};
        bool withStandardList = false;
        if (change.Edit == TProgramsEdit::NoProgramsList) {
            const TFileState standard = Read(defaults);
            const std::optional<std::string> resource =
                standard.Load == TFileLoad::Loaded ? StandardProgramsResource(standard.Bytes)
                                                   : std::nullopt;
            if (!resource)
                return {TDaemonFileOutcome::NoStandardList, {}};
            std::string text =
                read.Load == TFileLoad::Loaded ? read.Bytes : std::string(NewFileHeader);
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            text += *resource;
            change = AddToProgramsList(text);
            if (change.Edit == TProgramsEdit::AlreadyListed) {
                // The standard list itself runs it: the list alone is added.
                change.Text = text;
            }
            withStandardList = true;
        }

        // The size rule of our own reading: never a file the next Add would refuse.
        if (change.Text.size() > MaxProfileFileBytes)
            return {TDaemonFileOutcome::Unwritable, {}};
        if (beforeReplace)
            beforeReplace();
        // Still the text we read (or still no file), at the last moment before the rename.
        const auto stillCurrent = [&] {
            const TFileState now = Read(file);
            return now.Load == read.Load && now.Bytes == read.Bytes;
        };
        switch (ReplaceFileContents(file, change.Text, stillCurrent)) {
            case TReplace::Replaced:
                NoteOwnSave(file);
                return {withStandardList ? TDaemonFileOutcome::AddedWithStandardList
                                         : TDaemonFileOutcome::Added,
                        {}};
            case TReplace::Failed:
                return {TDaemonFileOutcome::Unwritable, {}};
            case TReplace::Changed:
                break;
        }
    }
    return {TDaemonFileOutcome::ChangedMeanwhile, {}};
}

}  // namespace vg
