// The profile rules on files in memory: what a lookup finds, and which bytes a
// write changes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/IniFile.h"

namespace vg {
namespace {

using namespace std::string_literals;

struct ReadCase {
    const char* what;
    std::string file;
    std::string key;
    std::string def;
    std::string expected;
};

const std::string kLong(100000, 'a');

const ReadCase kReadCases[] = {
    {"plain", "[S]\r\nk=v\r\n", "k", "d", "v"},
    {"names without case", "[s]\r\nKEY=v\r\n", "key", "d", "v"},
    {"blanks trimmed", " \t[ S ] \r\n\t k \v= \f v w \x1A\r\n", "k", "d", "v w"},
    {"missing key", "[S]\r\nother=1\r\n", "k", "d", "d"},
    {"missing section", "[T]\r\nk=1\r\n", "k", "d", "d"},
    {"empty file", "", "k", "d", "d"},
    {"empty value is not the default", "[S]\r\nk=\r\n", "k", "d", ""},
    {"entry without equals gives the default", "[S]\r\nk\r\nk=v\r\n", "k", "d", "d"},
    {"default loses trailing spaces only", "", "k", "one two  ", "one two"},
    {"default keeps a trailing tab", "", "k", "x\t", "x\t"},
    {"double quotes", "[S]\r\nk=\"v\"\r\n", "k", "d", "v"},
    {"single quotes", "[S]\r\nk='v'\r\n", "k", "d", "v"},
    {"quotes keep inner blanks", "[S]\r\nk=\" 12 \"\r\n", "k", "d", " 12 "},
    {"mismatched quotes", "[S]\r\nk=\"v'\r\n", "k", "d", "\"v'"},
    {"lone quote", "[S]\r\nk=\"\r\n", "k", "d", "\""},
    {"quote not at the end", "[S]\r\nk=\"v\" x\r\n", "k", "d", "\"v\" x"},
    {"empty quotes", "[S]\r\nk=\"\"\r\n", "k", "d", ""},
    {"no comment syntax", "[S]\r\n;k=1\r\nk=v ; c\r\n", "k", "d", "v ; c"},
    {"commented key is hidden", "[S]\r\n;k=1\r\n", "k", "d", "d"},
    {"first equals splits", "[S]\r\nk=a=b\r\n", "k", "d", "a=b"},
    {"no prefix match", "[S]\r\nkey=v\r\n", "k", "d", "d"},
    {"no prefix match of sections", "[Ss]\r\nk=v\r\n", "k", "d", "d"},
    {"header text after the last bracket", "[S]junk\r\nk=v\r\n", "k", "d", "v"},
    {"header name runs to the last bracket", "[S]x]\r\nk=v\r\n", "k", "d", "d"},
    {"bracket line without close is an entry", "[S]\r\n[T\r\nk=v\r\n", "k", "d", "v"},
    {"keys before any section are unreachable", "k=early\r\n[S]\r\nx=1\r\n", "k", "d", "d"},
    {"duplicate sections: first only", "[S]\r\nx=1\r\n[S]\r\nk=second\r\n", "k", "d", "d"},
    {"duplicate keys: first wins", "[S]\r\nk=first\r\nk=second\r\n", "k", "d", "first"},
    {"other section's key", "[T]\r\nk=t\r\n[S]\r\nk=s\r\n", "k", "d", "s"},
    {"LF only", "[S]\nx=1\nk=v\n", "k", "d", "v"},
    {"CR only", "[S]\rx=1\rk=v\r", "k", "d", "v"},
    {"mixed and blank lines", "\n\r\n\r[S]\r\r\n\nk=v", "k", "d", "v"},
    {"no final line end", "[S]\r\nk=v", "k", "d", "v"},
    {"BOM skipped", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "k", "d", "v"},
    {"NUL ends the value", "[S]\r\nk=ab\0cd\r\n"s, "k", "d", "ab"},
    {"NUL and binary bytes elsewhere", "\0\xFF\x01\r\n[S]\r\n\x80\x81=\0\r\nk=v\r\n"s, "k", "d",
     "v"},
    {"long value through the buffer", "[S]\r\nk=" + kLong + "\r\n", "k", "d",
     kLong.substr(0, 2047)},
    {"long quoted value", "[S]\r\nk=\"" + kLong + "\"\r\n", "k", "d", kLong.substr(0, 2047)},
    {"2047 characters fit", "[S]\r\nk=" + kLong.substr(0, 2047), "k", "d", kLong.substr(0, 2047)},
    {"long line elsewhere", "[S]\r\n" + kLong + "\r\nk=v\r\n", "k", "d", "v"},
    {"long default", "", "k", kLong, kLong.substr(0, 2047)},
};

TEST(IniFileRead, FollowsTheProfileRules) {
    for (const ReadCase& c : kReadCases) {
        const IniFile file(c.file);
        EXPECT_EQ(file.ReadString("S", c.key, c.def), c.expected) << c.what;
        EXPECT_EQ(file.Bytes(), c.file) << c.what << ": parsing must keep every byte";
    }
}

TEST(IniFileRead, CallerNamesAreTrimmed) {
    const IniFile file("[S]\r\nk=v\r\n");
    EXPECT_EQ(file.ReadString(" S ", " k\t", "d"), "v");
}

TEST(IniFileRead, KnowsWhichSectionsItHas) {
    struct Case {
        const char* what;
        std::string file;
        bool has;
    };
    const Case cases[] = {
        {"named", "[S]\r\n", true},
        {"another case, blanks around", "x=1\r\n  [ s ]\r\n", true},
        {"empty file", "", false},
        {"another section", "[T]\r\nS=1\r\n", false},
        {"no closing bracket", "[S\r\n", false},
        {"after a NUL byte", "\0\r\n[S]\r\n"s, true},
        {"in UTF-16", "\xFF\xFE[\0S\0]\0\r\0\n\0"s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFile(c.file).HasSection("S"), c.has) << c.what;
    }
}

using Write = std::pair<std::string, std::string>;  // key, value; always in section S

struct WriteCase {
    const char* what;
    std::string before;
    std::vector<Write> writes;
    std::string after;
};

const WriteCase kWriteCases[] = {
    {"new file", "", {{"k", "v"}}, "[S]\r\nk=v\r\n"},
    {"new file, two keys", "", {{"k", "v"}, {"j", ""}}, "[S]\r\nk=v\r\nj=\r\n"},
    {"replaced where it stands",
     "; note\r\n[S]\r\na=1\r\nk=old\r\nb=2\r\n[T]\r\nk=t\r\n",
     {{"k", "new"}},
     "; note\r\n[S]\r\na=1\r\nk=new\r\nb=2\r\n[T]\r\nk=t\r\n"},
    {"file's spelling of the name kept",
     "[s]\r\n  KEY = old  \r\n",
     {{"key", "new"}},
     "[s]\r\nKEY=new\r\n"},
    {"same value writes nothing", "[S]\r\n  k =  v \r\n", {{"k", "v"}}, "[S]\r\n  k =  v \r\n"},
    {"entry without equals gets the value", "[S]\r\nk\r\n", {{"k", "v"}}, "[S]\r\nk=v\r\n"},
    {"new key after the section's last entry",
     "[S]\r\na=1\r\n;comment\r\n\r\n\r\n[T]\r\nx=1\r\n",
     {{"k", "v"}},
     "[S]\r\na=1\r\n;comment\r\nk=v\r\n\r\n\r\n[T]\r\nx=1\r\n"},
    {"new key in an empty section", "[S]\r\n[T]\r\n", {{"k", "v"}}, "[S]\r\nk=v\r\n[T]\r\n"},
    {"new section at the end, no blank line",
     "[T]\r\nx=1\r\n",
     {{"k", "v"}},
     "[T]\r\nx=1\r\n[S]\r\nk=v\r\n"},
    {"unterminated last line gets CRLF",
     "[T]\r\nx=1",
     {{"k", "v"}},
     "[T]\r\nx=1\r\n[S]\r\nk=v\r\n"},
    {"unterminated last line of the section", "[S]\r\nx=1", {{"k", "v"}}, "[S]\r\nx=1\r\nk=v\r\n"},
    {"unterminated replaced line stays unterminated", "[S]\r\nk=1", {{"k", "2"}}, "[S]\r\nk=2"},
    {"CR-only file: line end kept, new lines CRLF",
     "[S]\rk=1\rx=1\r",
     {{"k", "2"}, {"j", "3"}},
     "[S]\rk=2\rx=1\rj=3\r\n"},
    {"LF-only file", "[S]\nk=1\n", {{"k", "2"}, {"j", "3"}}, "[S]\nk=2\nj=3\r\n"},
    {"value loses leading blanks, keeps trailing", "", {{"k", " \t v  "}}, "[S]\r\nk=v  \r\n"},
    {"value stops at a line end", "", {{"k", "a\r\nb=c"}}, "[S]\r\nk=a\r\n"},
    {"duplicate sections: the first is written",
     "[S]\r\nx=1\r\n[S]\r\nk=second\r\n",
     {{"k", "v"}},
     "[S]\r\nx=1\r\nk=v\r\n[S]\r\nk=second\r\n"},
    {"duplicate keys: the first is replaced",
     "[S]\r\nk=1\r\nk=2\r\n",
     {{"k", "v"}},
     "[S]\r\nk=v\r\nk=2\r\n"},
    {"keys before any section untouched",
     "k=early\r\n[S]\r\n",
     {{"k", "v"}},
     "k=early\r\n[S]\r\nk=v\r\n"},
    {"commented key stays, new line added",
     "[S]\r\n;k=1\r\n",
     {{"k", "v"}},
     "[S]\r\n;k=1\r\nk=v\r\n"},
    {"BOM, NUL and binary bytes kept",
     "\xEF\xBB\xBF\0\x01\xFF\r\n[S]\r\nq=\x80\0\r\n"s,
     {{"k", "v"}},
     "\xEF\xBB\xBF\0\x01\xFF\r\n[S]\r\nq=\x80\0\r\nk=v\r\n"s},
    {"100,000-character lines kept",
     "[S]\r\n" + kLong + "\r\nk=" + kLong + "\r\n",
     {{"k", "v"}},
     "[S]\r\n" + kLong + "\r\nk=v\r\n"},
};

TEST(IniFileWrite, ChangesOnlyTheLineConcerned) {
    for (const WriteCase& c : kWriteCases) {
        IniFile file(c.before);
        for (const auto& [key, value] : c.writes)
            file.WriteString("S", key, value);
        EXPECT_EQ(file.Bytes(), c.after) << c.what;
        EXPECT_EQ(file.Modified(), c.before != c.after) << c.what;
    }
}

// A file edited by many writes answers every lookup as the same bytes read afresh.
TEST(IniFileWrite, AnEditedFileReadsAsItsBytesReadAfresh) {
    const std::string starts[] = {"", "[S]\r\nk=1", "x\r[S]\rk=1\r\r[T]\nj=2\n",
                                  "[S]\r\n\r\n[T]\r\n", "\xEF\xBB\xBF[T]\r\nq"};
    const char* names[] = {"S", "T", "U", "k", "j", "a\nb", "", "[x]"};
    for (const std::string& start : starts) {
        IniFile file(start);
        int n = 0;
        for (const char* section : names) {
            for (const char* key : names) {
                file.WriteString(section, key, "v" + std::to_string(n++));
                const IniFile fresh(file.Bytes());
                for (const char* s : names) {
                    for (const char* k : names) {
                        ASSERT_EQ(file.ReadString(s, k, "d"), fresh.ReadString(s, k, "d"))
                            << "[" << s << "] " << k << " after [" << section << "] " << key;
                    }
                }
            }
        }
    }
}

TEST(IniFileWrite, WrittenValueReadsBack) {
    IniFile file("[S]\r\nk=\"old\"\r\n");
    for (const char* value : {"v", "", "a=b", "x ; y", "last"}) {
        file.WriteString("S", "k", value);
        EXPECT_EQ(IniFile(file.Bytes()).ReadString("S", "k", "d"), value);
    }
}

}  // namespace
}  // namespace vg
