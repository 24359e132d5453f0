// Our profile file reader and writer (config/IniFile) against the system's profile service
// (GetPrivateProfileStringA / WritePrivateProfileStringA) on awkward files: every lookup must
// give what the system gives, and after a write the file must read back as the system's own
// write reads back. Bytes are compared only for files the system's writer leaves alone
// otherwise: Wine rewrites the whole file on a write (CR LF everywhere, blank lines dropped,
// blanks around "=" removed) where Windows edits the one line, and we follow Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/IniFile.h"

namespace vg::test {
namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    bool normalised;  // CR LF lines of "[name]" and "key=value" only: a rewrite keeps the bytes
};

std::string LongValueFile() {
    return "[s]\r\nk=" + std::string(3000, 'x') + "\r\nq=\"" + std::string(2100, 'y') + "\"\r\n";
}

const std::vector<FileCase>& Files() {
    static const std::vector<FileCase> files = {
        {"Plain", "[s]\r\nk=v\r\nq=w\r\n", true},
        {"Empty", "", true},
        {"Blanks", "  [ s ]  \r\n  k  =  v w  \r\n\r\n\t\r\n q= w\t\r\n", false},
        {"TabsAndEofMark", "[s]\r\n\tk\t=\tv\x1A\r\n\x1A\r\n", false},
        {"Quotes",
         "[s]\r\nk=\"quoted\"\r\nq='single'\r\nm=\"mismatch'\r\nl=\"\r\ne=\"\"\r\n"
         "sp=\" 12 \"\r\nin=a\"b\"\r\n",
         true},
        {"NoComments", "[s]\r\n;k=hidden\r\nk=v ; c\r\n#q=hash\r\nq=w # c\r\n", true},
        {"DuplicateSections", "[s]\r\nk=1\r\n[t]\r\nk=2\r\n[S]\r\nk=3\r\nq=4\r\n", true},
        {"DuplicateKeys", "[s]\r\nk=1\r\nK=2\r\nq\r\nq=3\r\n", true},
        {"KeysBeforeSection", "k=0\r\nq=0\r\n[s]\r\nq=1\r\n", true},
        {"NoLastLineEnd", "[s]\r\nk=v\r\nq=w", false},
        {"CrOnly", "[s]\rk=v\rq=w\r", false},
        {"LfOnly", "[s]\nk=v\nq=w\n", false},
        {"MixedLineEnds", "[s]\n\rk=v\r\r\nq=w\n\n[t]\rk=t", false},
        {"EmptyValues", "[s]\r\nk=\r\nq\r\ne= \r\n", false},
        {"NameCase", "[VinDelGang]\r\nKEY=v\r\nPauseSek=7\r\n", true},
        {"UnclosedBracket", "[s]\r\nk=1\r\n[t\r\nq=2\r\n", true},
        {"TextAfterBracket", "[s] after\r\nk=1\r\n[t]x]\r\nk=2\r\n", false},
        {"EqualsInValue", "[s]\r\nk=a=b\r\nq==\r\n", true},
        {"Bom", "\xEF\xBB\xBF[s]\r\nk=1\r\n", false},
        {"BlankLineBeforeNextSection", "[s]\r\nk=1\r\n\r\n[t]\r\nk=2\r\n", false},
        {"LongValues", LongValueFile(), true},
        {"SettingsLike",
         "[Vindelgang]\r\nVersion=2.4\r\nSprog=\"Dansk \"\r\nPauseSek= 12 \r\n"
         "Baggrundsfarve=clNavy\r\n;Hastighed=3\r\nMonitorTurnOffExit=1\r\n",
         false},
    };
    return files;
}

struct Query {
    const char* section;
    const char* key;
    const char* def;
};

// Names in several spellings, keys that exist in some files and not others, and defaults with
// and without trailing blanks.
const Query Queries[] = {
    {"s", "k", "def"},
    {"S", "K", "def"},
    {" s ", " k ", "def"},
    {"s", "q", ""},
    {"s", "e", "def"},
    {"s", "m", "def"},
    {"s", "l", "def"},
    {"s", "sp", "def"},
    {"s", "in", "def"},
    {"s", "x", "d e f  "},
    {"s", "x", "'dq'"},
    {"s", "x", "\"dq"},
    {"s", ";k", "def"},
    {"s", "#q", "def"},
    {"t", "k", "def"},
    {"t", "q", "def"},
    {"s]x", "k", "def"},
    {"t]x", "k", "def"},
    {"x", "k", "def"},
    {"s", "k ", "  "},
    {"vindelgang", "key", "d"},
    {"VINDELGANG", "pausesek", "d"},
    {"Vindelgang", "Sprog", "English"},
    {"Vindelgang", "PauseSek", "10"},
    {"Vindelgang", "Hastighed", "0"},
    {"Vindelgang", "MonitorTurnOffExit", "0"},
    {"Vindelgang", "Baggrundsfarve", "clBlack"},
};

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

const Write Writes[] = {
    {"s", "k", "new"},    // replace where it stands
    {"S", "K", "case"},   // found without regard to case; the file's spelling stays
    {"s", "q", "w"},      // the same value as before in most files
    {"s", "n", "added"},  // appended to the first section
    {"t", "k", "t2"},     // second section, or a new one
    {"z", "k", "v"},      // new section at the end
    {"s", "k", "  lead trail  "},
    {"s", "k", ""},
    {"s", "q", "\"quoted\""},
    {"Vindelgang", "PauseSek", "30"},
};

class ProfileServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) /
                  ("vindelgang-ini-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        // Let the system's profile cache let go of our files before they go.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A fresh name for every file: the system caches profile files by name, and a file
    // rewritten within the same second could be taken for the cached one.
    std::string NewFile(const std::string& bytes) {
        const auto path = folder_ / ("f" + std::to_string(++counter_) + ".ini");
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // What the system reads, with Wine's two documented departures from Windows in the
    // handling of defaults put back as Windows has them (our reader follows Windows): Wine
    // turns an all-blank default into one blank, where Windows cuts the trailing blanks and
    // returns ""; and Wine removes quotes around a default, where Windows returns it as given.
    static std::string SystemRead(const std::string& path, const Query& q) {
        std::vector<char> buffer(IniFile::ValueBufferSize, '\x7F');
        const DWORD n = GetPrivateProfileStringA(q.section, q.key, q.def, buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), path.c_str());
        std::string result(buffer.data(), n);
        if (RunningUnderWine()) {
            const std::string def = q.def;
            if (!def.empty() && def.find_first_not_of(' ') == std::string::npos && result == " ") {
                result.clear();
            }
            if (def.size() >= 2 && (def[0] == '\'' || def[0] == '"') && def.back() == def[0] &&
                result == def.substr(1, def.size() - 2)) {
                result = def;
            }
        }
        return result;
    }

    static bool RunningUnderWine() {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version");
    }

    static std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
    int counter_ = 0;
};

std::string Show(const std::string& s) {
    std::string out;
    for (const char letter : s.substr(0, 80)) {
        const auto c = static_cast<unsigned char>(letter);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return "\"" + out + (s.size() > 80 ? "...\" (" + std::to_string(s.size()) + ")" : "\"");
}

TEST_F(ProfileServiceTest, ReadsWhatTheSystemReads) {
    for (const FileCase& file : Files()) {
        const std::string path = NewFile(file.bytes);
        const IniFile ours(file.bytes);
        for (const Query& q : Queries) {
            EXPECT_EQ(Show(ours.ReadString(q.section, q.key, q.def)), Show(SystemRead(path, q)))
                << "file " << file.name << ", [" << q.section << "] " << q.key << " default "
                << Show(q.def);
        }
    }
}

TEST_F(ProfileServiceTest, MissingFileGivesTheDefault) {
    const std::string path = (folder_ / "missing.ini").string();
    const IniFile none;
    for (const Query& q : Queries) {
        EXPECT_EQ(Show(none.ReadString(q.section, q.key, q.def)), Show(SystemRead(path, q)));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading created the file";
}

TEST_F(ProfileServiceTest, AWriteReadsBackAsTheSystemsWrite) {
    for (const FileCase& file : Files()) {
        for (const Write& w : Writes) {
            SCOPED_TRACE(std::string("file ") + file.name + ", write [" + w.section + "] " + w.key +
                         "=" + Show(w.value));
            const std::string systemPath = NewFile(file.bytes);
            ASSERT_TRUE(WritePrivateProfileStringA(w.section, w.key, w.value, systemPath.c_str()));
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, systemPath.c_str());  // flush
            const std::string systemBytes = FileBytes(systemPath);

            IniFile ours(file.bytes);
            ours.WriteString(w.section, w.key, w.value);
            const std::string ourBytes = ours.Bytes();
            const std::string ourPath = NewFile(ourBytes);
            const IniFile reread(ourBytes);

            for (const Query& q : Queries) {
                const std::string expected = SystemRead(systemPath, q);
                EXPECT_EQ(Show(reread.ReadString(q.section, q.key, q.def)), Show(expected))
                    << "[" << q.section << "] " << q.key;
                EXPECT_EQ(Show(SystemRead(ourPath, q)), Show(expected))
                    << "the system reads our file differently: [" << q.section << "] " << q.key;
            }
            if (file.normalised) {
                EXPECT_EQ(Show(ourBytes), Show(systemBytes));
                EXPECT_EQ(ourBytes, systemBytes);
            }
        }
    }
}

// Writing a missing file creates exactly the section and the key, CR LF.
TEST_F(ProfileServiceTest, FirstWriteCreatesTheFile) {
    const std::string path = (folder_ / "new.ini").string();
    ASSERT_TRUE(WritePrivateProfileStringA("Vindelgang", "Version", "2.4", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Vindelgang", "Sprog", "English", path.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    IniFile ours;
    ours.WriteString("Vindelgang", "Version", "2.4");
    ours.WriteString("Vindelgang", "Sprog", "English");
    EXPECT_EQ(Show(ours.Bytes()), Show(FileBytes(path)));
}

}  // namespace
}  // namespace vg::test
