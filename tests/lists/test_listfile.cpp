#include "CharsetPlus.h"
#include "ListOp.h"
#include "ListSupport.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::dataFile;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

using testsupport::linesOf;

namespace {

struct Pair {
    const char* ansi;
    const char* oem;
    bool cyrillic; // step 5 (the CP866 test) runs
};

// The cases that do not depend on the code pages run on both pairs, with the pair made
// the process's current one and the default restored afterwards.
void PrintTo(const Pair& p, std::ostream* os) {
    *os << p.ansi << "/" << p.oem;
}

class ListFileOnPair : public ::testing::TestWithParam<Pair> {
protected:
    void SetUp() override { CodePages::SetCurrent(CodePages(GetParam().ansi, GetParam().oem)); }
    void TearDown() override { CodePages::SetCurrent(CodePages()); }

    std::vector<std::string> load(const std::string& bytes) {
        const std::string path = dir.file("list.lst");
        writeFile(path, bytes);
        TStringList list;
        EXPECT_TRUE(LoadListFromFile(path, list));
        EXPECT_FALSE(list.Sorted());
        return linesOf(list);
    }

    TempDir dir;
};

using V = std::vector<std::string>;

} // namespace

TEST_P(ListFileOnPair, LinesAreCutLikeTheTextForm) {
    struct Case {
        std::string bytes;
        V expected;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"  blanks stay  \r\n", {"  blanks stay  "}},
        {std::string("first\r\nse\0cond\r\nthird", 20), {"first", "se"}},
        {std::string("first\r\n\0second", 14), {"first"}},
        {"\xFF\xFE", {}}, // a mark alone: empty list
        {"\xFF\xFE"
         "a",
         {"\xFF\xFE"
          "a"}}, // odd: not UTF-16
        {std::string("\xFF\xFE"
                     "a\0\r\0\n\0b\0",
                     10),
         {"a", "b"}},
        {std::string("a\0b\0", 4), {"a"}}, // UTF-16 without a mark
        {"\xEF\xBB\xBF"
         "abc",
         {"\xEF\xBB\xBF"
          "abc"}}, // UTF-8 mark: plain bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
}

TEST_P(ListFileOnPair, WhatSaveWritesReadsBack) {
    TStringList list;
    for (const char* item : {"one", "", "  two  ", "three"})
        list.Add(item);
    const std::string path = dir.file("saved.lst");
    list.SaveToFile(path);
    EXPECT_EQ(readFile(path), "one\r\n\r\n  two  \r\nthree\r\n");
    TStringList back;
    ASSERT_TRUE(LoadListFromFile(path, back));
    EXPECT_EQ(linesOf(back), linesOf(list));
}

TEST_P(ListFileOnPair, FalseLeavesTheListAsItWas) {
    TStringList list;
    for (const char* item : {"e", "d", "c", "b", "a"})
        list.AddObject(item, 7);
    list.SetSorted(true);
    const std::string unreadable = dir.file("secret.lst");
    writeFile(unreadable, "x\r\n");
    chmod(unreadable.c_str(), 0);
    std::vector<std::string> names = {dir.file("missing.lst"), dir.path(), "", "/dev/null",
                                      std::string("bad\0name", 8)};
    if (geteuid() != 0)
        names.push_back(unreadable); // root reads it anyway
    for (const std::string& name : names) {
        EXPECT_FALSE(LoadListFromFile(name, list)) << name;
        EXPECT_EQ(linesOf(list), (V{"a", "b", "c", "d", "e"})) << name;
        EXPECT_TRUE(list.Sorted());
        EXPECT_EQ(list.Objects(0), 7);
        std::string s = "old";
        EXPECT_FALSE(ReadFileToString(name, s));
        EXPECT_EQ(s, "");
    }
}

TEST_P(ListFileOnPair, TrueReplacesItemsSlotsAndSortedMode) {
    TStringList list;
    list.AddObject("zzz", 9);
    list.SetSorted(true);
    const std::string path = dir.file("new.lst");
    writeFile(path, "b\r\na\r\n");
    ASSERT_TRUE(LoadListFromFile(path, list));
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(linesOf(list), (V{"b", "a"}));
    EXPECT_EQ(list.Objects(0), 0);
}

TEST_P(ListFileOnPair, Utf16FileIsConvertedToTheAnsiCodePage) {
    TStringList list;
    ASSERT_TRUE(LoadListFromFile(dataFile("utf16-bom.txt"), list));
    const V cyrillic = {"apple", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "cafe", "??", ""};
    const V western = {"apple", "??????, ???", "caf\xE9", "??", ""};
    EXPECT_EQ(linesOf(list), GetParam().cyrillic ? cyrillic : western);
}

TEST_P(ListFileOnPair, Cp866FileWithBoxDrawing) {
    std::string raw = readFile(dataFile("cp866-box.txt"));
    TStringList list;
    ASSERT_TRUE(LoadListFromFile(dataFile("cp866-box.txt"), list));
    std::string expected = raw;
    if (GetParam().cyrillic) {
        // Letter by letter: the frame, № and the rest stay as the DOS bytes they were.
        ASSERT_TRUE(IsDosText(raw.substr(0, 1000)));
        DosToWin(expected);
        EXPECT_NE(expected.find("\xEC\xEE\xEB\xEE\xEA\xEE"), std::string::npos); // молоко
        EXPECT_EQ(linesOf(list)[0].substr(0, 3), "\xC9\xCD\xCD");
        EXPECT_EQ(linesOf(list)[3].substr(0, 3), "\xFC"
                                                 "1 ");
    } else {
        // Judged by the OEM test only: its Cyrillic bytes are CP850 letters in pairs, so the
        // file is taken for CP850 text and converted as such.
        EXPECT_TRUE(IsOemText(raw.substr(0, 1000)));
        OemToAnsiInPlace(expected);
        EXPECT_NE(expected, raw);
    }
    TStringList want;
    want.SetText(expected);
    EXPECT_EQ(linesOf(list), linesOf(want));
}

TEST_P(ListFileOnPair, OemFileOfTheSystemCodePage) {
    TStringList list;
    if (GetParam().cyrillic) {
        ASSERT_TRUE(LoadListFromFile(dataFile("oem866-short.txt"), list));
        EXPECT_EQ(linesOf(list), (V{"\xEF\xF0\xE8\xE2\xE5\xF2"})); // привет
    } else {
        ASSERT_TRUE(LoadListFromFile(dataFile("oem850.txt"), list));
        ASSERT_EQ(list.Count(), 4);
        EXPECT_EQ(list[0], "Les \xE9l\xE8ves pr\xE9\x66\xE9r\xE9s");
        EXPECT_EQ(list[3], "d\xE9j\xE0 vu, o\xF9 es-tu?");
    }
}

TEST_P(ListFileOnPair, DetectionLooksAtTheFirst1000BytesOnly) {
    // Russian letters in CP866 after 1000 bytes of ASCII: taken as ANSI text, unchanged.
    const std::string tail = readFile(dataFile("cp866-box.txt"));
    std::string bytes(998, 'a');
    bytes += "\r\n" + tail;
    TStringList want;
    want.SetText(bytes);
    EXPECT_EQ(load(bytes), linesOf(want));
}

TEST_P(ListFileOnPair, ConversionCoversTheWholeText) {
    // The CP866 test claims the text by its start; a letter far behind is converted too.
    std::string bytes = readFile(dataFile("cp866-box.txt"));
    std::string far(5000, 'x');
    bytes += far + "\xA0\r\n";
    const V got = load(bytes);
    ASSERT_FALSE(got.empty());
    if (GetParam().cyrillic) {
        EXPECT_EQ(got.back(), far + "\xE0");
    }
}

TEST_P(ListFileOnPair, AnyBytesLoadWithoutFault) {
    std::mt19937 random(GetParam().cyrillic ? 1 : 2);
    for (size_t length : {1u, 2u, 3u, 999u, 1000u, 1001u, 4097u}) {
        for (int round = 0; round < 5; ++round) {
            std::string bytes(length, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            if (round == 1 && length >= 2)
                bytes[0] = '\xFF', bytes[1] = '\xFE'; // a mark, odd or even length
            if (round == 2)
                for (char& c : bytes)
                    c = static_cast<char>(0x80 | c); // high bytes only
            const V got = load(bytes);
            for (const std::string& item : got)
                EXPECT_EQ(item.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodePagePairs, ListFileOnPair,
                         ::testing::Values(Pair{"1251", "866", true}, Pair{"1252", "850", false}),
                         [](const auto& info) {
                             return info.param.cyrillic ? "Cyrillic" : "Western";
                         });

TEST(ListFile, Win1251TestIsMadeOnEveryCallWithThePagesGiven) {
    TempDir dir;
    const std::string path = dir.file("dos.lst");
    std::string dos = readFile(dataFile("cp866-box.txt"));
    writeFile(path, dos);
    TStringList onCyrillic, onWestern;
    ASSERT_TRUE(LoadListFromFile(path, onCyrillic, CodePages("1251", "866")));
    ASSERT_TRUE(LoadListFromFile(path, onWestern, CodePages("1252", "866")));
    std::string converted = dos;
    DosToWin(converted);
    TStringList want;
    want.SetText(converted);
    EXPECT_EQ(linesOf(onCyrillic), linesOf(want));
    // On 1252 with a CP866 OEM page the OEM test decides, and converts through Unicode:
    // the frame has no place in Windows-1252.
    EXPECT_NE(linesOf(onWestern), linesOf(want));
}

TEST(ListFile, FileShorterThanItsSizeIsAClearErrorNotAHalfList) {
    // Kernel attribute files report a size of a page and hold a few bytes: the read ends
    // before the size taken at opening, just as with a file that shrank meanwhile.
    const std::string path = "/sys/devices/system/cpu/online";
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || st.st_size <= 64 || access(path.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no kernel attribute file here";
    TStringList list;
    list.Add("kept");
    try {
        LoadListFromFile(path, list);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot read file \"" + path + "\". The file became shorter while it was read.");
    }
    EXPECT_EQ(linesOf(list), V{"kept"});
}

TEST(ListFile, FileOf2GiBOrMoreIsAClearError) {
    TempDir dir;
    const std::string path = dir.file("huge.lst");
    writeFile(path, "");
    // Sparse: no disk space is used.
    if (truncate(path.c_str(), off_t{1} << 31) != 0)
        GTEST_SKIP() << "no sparse files here";
    TStringList list;
    list.Add("kept");
    std::string s = "old";
    EXPECT_THROW(ReadFileToString(path, s), EReadError);
    EXPECT_EQ(s, "");
    try {
        LoadListFromFile(path, list);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot read file \"" + path + "\". Files of 2 GB or more cannot be read.");
    }
    EXPECT_EQ(linesOf(list), V{"kept"});
}
