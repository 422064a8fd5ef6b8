#include "CharsetPlus.h"

#include <gtest/gtest.h>

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string range(int from, int to) {
    std::string s;
    for (int b = from; b <= to; ++b)
        s += static_cast<char>(b);
    return s;
}

// мама мыла раму
const std::string MamaCP866 =
    bytes({0xAC, 0xA0, 0xAC, 0xA0, 0x20, 0xAC, 0xEB, 0xAB, 0xA0, 0x20, 0xE0, 0xA0, 0xAC, 0xE3});
const std::string MamaWin1251 =
    bytes({0xEC, 0xE0, 0xEC, 0xE0, 0x20, 0xEC, 0xFB, 0xEB, 0xE0, 0x20, 0xF0, 0xE0, 0xEC, 0xF3});
// привет
const std::string PrivetCP866 = bytes({0xAF, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2});
const std::string PrivetWin1251 = bytes({0xEF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2});

class OnPair : public ::testing::Test {
protected:
    void TearDown() override { CodePages::SetCurrent(CodePages()); }
};

} // namespace

TEST(CharsetPlusConstants, RussianLettersAndCP866TableAreTheStandardMapping) {
    ASSERT_EQ(RussianLetters.size(), 66u);
    // Converting the letters to CP866 gives the published codes, letter by letter.
    std::string dos(RussianLetters);
    ConvertFromWin(dos, CP866LetterDeltas);
    EXPECT_EQ(dos.substr(0, 6), range(0xA0, 0xA5));
    EXPECT_EQ(static_cast<unsigned char>(dos[6]), 0xF1); // ё
    EXPECT_EQ(dos.substr(7, 10), range(0xA6, 0xAF));
    EXPECT_EQ(dos.substr(17, 10), range(0xE0, 0xE9));
    EXPECT_EQ(dos.substr(27, 3), bytes({0xEC, 0xEB, 0xEA})); // ь ы ъ
    EXPECT_EQ(dos.substr(30, 3), range(0xED, 0xEF));
    EXPECT_EQ(dos.substr(33, 6), range(0x80, 0x85));
    EXPECT_EQ(static_cast<unsigned char>(dos[39]), 0xF0); // Ё
    EXPECT_EQ(dos.substr(40, 20), range(0x86, 0x99));
    EXPECT_EQ(dos.substr(60, 3), bytes({0x9C, 0x9B, 0x9A}));
    EXPECT_EQ(dos.substr(63, 3), range(0x9D, 0x9F));
}

TEST(CharsetPlusUnicode, IsUnicodeText) {
    struct Case {
        std::string text;
        bool expected;
    } cases[] = {
        {"", false},
        {bytes({0xFF}), false},
        {bytes({0xFF, 0xFE}), true},
        {bytes({0xFF, 0xFE, 0x41}), false},       // odd length is never UTF-16
        {bytes({0xFE, 0xFF, 0x41, 0x00}), false}, // big-endian mark
        {bytes({0xEF, 0xBB, 0xBF, 0x41}), false}, // UTF-8 mark
        {bytes({0x41, 0x00, 0x42, 0x00}), false}, // no mark
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnicodeText(c.text), c.expected) << ::testing::PrintToString(c.text);
}

TEST(CharsetPlusUnicode, UnicodeToAnsi) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {bytes({0xFF}), bytes({0xFF})}, // under 2 bytes: unchanged
        {bytes({0xFF, 0xFE}), ""},
        {bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), "A"}, // odd last byte dropped
        {bytes({0x41, 0x00, 0x42, 0x00}), "AB"},      // no mark: every unit
        {bytes({0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}), std::string("A\0B", 3)},
        {bytes({0xFF, 0xFE, 0x1F, 0x04, 0x51, 0x04}), bytes({0xCF, 0xB8})}, // Пё
        {bytes({0xFF, 0xFE, 0xE9, 0x00}), "e"},              // é: Windows-1251 lacks it, best fit
        {bytes({0xFF, 0xFE, 0x2D, 0x4E}), "?"},              // 中: the default character
        {bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "??"}, // a surrogate pair: one a unit
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        UnicodeToAnsi(s);
        EXPECT_EQ(s, c.out) << ::testing::PrintToString(c.in);
    }
}

TEST(CharsetPlusStatistics, IsDosText) {
    EXPECT_FALSE(IsDosText(""));
    EXPECT_FALSE(IsDosText("plain ASCII text only, nothing else at all"));
    EXPECT_TRUE(IsDosText(MamaCP866));
    EXPECT_FALSE(IsDosText(MamaWin1251)); // no frequent CP866 letter: step 3
    // At the length threshold: under 100 bytes the pair check runs and finds no pair.
    EXPECT_FALSE(IsDosText(std::string(99, '\xA0')));
    EXPECT_TRUE(IsDosText(std::string(100, '\xA0')));
}

TEST(CharsetPlusStatistics, ComparisonsAreStrictOrInclusiveAsWritten) {
    // One-letter sets F, M, R; 'x' is ASCII outside the sets, \x80 is high outside them.
    const std::string x4(4, 'x'), x5(5, 'x'), high7(7, '\x80');
    struct Case {
        std::string text;
        bool expected;
        const char* rule;
    } cases[] = {
        {"F" + x4 + "M" + x4 + "F", true, "distance 5 is still a pair"},
        {"F" + x5 + "M" + x4 + "F", false, "distance 6 is no pair"},
        {"FMF" + high7, true, "5 * c1 < n is strict: 10 < 10 passes"},
        {"FMF" + high7 + "\x80", false, "5 * c1 < n: 10 < 11 fails"},
        {"FFFFF", false, "equal letters make no pair"},
        {"FMF", true, "2 * r2 > r1 is strict: 2 > 2 passes"},
        {"FMFM", false, "2 * r2 > r1: 4 > 2 fails"},
        {"FMFMFRF", true, "2 * r3 > r2 is strict: 2 > 2 passes"},
        {"FMFMFRFR", false, "2 * r3 > r2: 4 > 2 fails"},
        {std::string(9, 'F') + "MF", true, "5 * pairs < c1 is strict: 10 < 10 passes"},
        {std::string(10, 'F') + "MF", false, "5 * pairs < c1: 10 < 11 fails"},
        {std::string(5, 'F') + std::string(95, 'x'), true, "L <= 20 * c skips the pair check"},
        {std::string(5, 'F') + std::string(96, 'x'), false, "L > 20 * c runs the pair check"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesLetterStatistics(c.text, "F", "M", "R"), c.expected) << c.rule;
    // Empty sets would divide by zero: refused.
    EXPECT_FALSE(MatchesLetterStatistics("FFMF", "", "M", "R"));
    EXPECT_FALSE(MatchesLetterStatistics("FFMF", "F", "", "R"));
    EXPECT_FALSE(MatchesLetterStatistics("FFMF", "F", "M", ""));
}

TEST(CharsetPlusConvert, DosToWin) {
    std::string s = bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0xB3, 0xFC, 0xF2, 0x41});
    DosToWin(s);
    EXPECT_EQ(s, bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, 0xB3, 0xFC, 0xF2, 0x41}));
    // Every byte: letters move, everything else stays.
    std::string all = range(0, 255);
    DosToWin(all);
    for (int b = 0; b < 256; ++b) {
        const unsigned char got = static_cast<unsigned char>(all[b]);
        if (b >= 0x80 && b <= 0x9F)
            EXPECT_EQ(got, b + 0x40) << b;
        else if (b >= 0xA0 && b <= 0xAF)
            EXPECT_EQ(got, b + 0x40) << b;
        else if (b >= 0xE0 && b <= 0xEF)
            EXPECT_EQ(got, b + 0x10) << b;
        else if (b == 0xF0)
            EXPECT_EQ(got, 0xA8);
        else if (b == 0xF1)
            EXPECT_EQ(got, 0xB8);
        else
            EXPECT_EQ(got, b) << b;
    }
}

TEST(CharsetPlusConvert, ConvertFromWinAndBackAreInverse) {
    std::string s = range(0, 255);
    ConvertFromWin(s, CP866LetterDeltas);
    ConvertToWin(s, CP866LetterDeltas);
    // Bytes of CP866 letters that were not Windows-1251 letters collide; letters survive.
    std::string letters(RussianLetters);
    ConvertFromWin(letters, CP866LetterDeltas);
    ConvertToWin(letters, CP866LetterDeltas);
    EXPECT_EQ(letters, RussianLetters);
    std::string ascii = range(0, 0x7F);
    ConvertFromWin(ascii, CP866LetterDeltas);
    EXPECT_EQ(ascii, range(0, 0x7F));
}

TEST(CharsetPlusPairs, CountLetterPairs) {
    const std::string letters = range(0xE0, 0xFF);
    struct Case {
        std::string text;
        size_t expected;
    } cases[] = {
        {bytes({0xF2, 0xE5, 0xF1, 0xF2}), 3},
        {bytes({0xE0, 0xE0}), 0},
        {bytes({0x61, 0xE1}), 1},
        {bytes({0x41, 0xE1}), 0},
        {bytes({0xE1}), 0},
        {"", 0},
        {bytes({0x7A, 0xE1, 0x7B, 0xE2}), 1}, // z counts as a letter before, { does not
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountLetterPairs(c.text, letters), c.expected)
            << ::testing::PrintToString(c.text);
}

TEST(CharsetPlusOem, InPlaceConversionsStopAtTheFirstNul) {
    std::string s = bytes({0xAF, 0xE0, 0x00, 0xAF, 0xE0});
    OemToAnsiInPlace(s);
    EXPECT_EQ(s, bytes({0xEF, 0xF0, 0x00, 0xAF, 0xE0}));
    std::string t = bytes({0xEF, 0xF0, 0x00, 0xEF});
    AnsiToOemInPlace(t);
    EXPECT_EQ(t, bytes({0xAF, 0xE0, 0x00, 0xEF}));
    std::string empty;
    OemToAnsiInPlace(empty);
    AnsiToOemInPlace(empty);
    EXPECT_EQ(empty, "");
}

TEST(CharsetPlusOem, IsOemTextOnARussianSystem) {
    EXPECT_TRUE(IsOemText(PrivetCP866));                      // a = 0, b = 5
    EXPECT_FALSE(IsOemText(bytes({0xE2, 0xA5, 0xE1, 0xE2}))); // a = 1, b = 3
    EXPECT_FALSE(IsOemText(PrivetWin1251));                   // a = 5, b = 2
    EXPECT_FALSE(IsOemText(""));
    EXPECT_FALSE(IsOemText("only ascii words here"));
}

// Letters the OEM code page lacks must not turn ASCII punctuation into "OEM letters": a
// list of questions is ANSI text on either pair.
TEST_F(OnPair, QuestionMarksAfterLettersAreNoOemLetters) {
    const std::string questions = "Who?\r\nWhat?\r\nWhen?\r\nWhere?\r\nWhy?\r\n";
    EXPECT_FALSE(IsOemText(questions + "\xCC\xCE\xD1\xCA\xC2\xC0")); // МОСКВА in 1251
    CodePages::SetCurrent(CodePages("1252", "850"));
    EXPECT_FALSE(IsOemText(questions + "\xC6 \xA9 \xAB\xBB"));
    std::string sub = "\x9A"; // š, which CP850 lacks
    AnsiToOemInPlace(sub);
    EXPECT_EQ(sub, "\x1A");
}

TEST_F(OnPair, IsOemTextFollowsTheSystemCodePages) {
    CodePages::SetCurrent(CodePages("1252", "850"));
    // "élève" in CP850 after a Latin letter, five times over.
    const std::string dos = "l\x82l\x8Ave l\x82l\x8Ave l\x82l\x8Ave";
    EXPECT_TRUE(IsOemText(dos));
    EXPECT_FALSE(IsOemText("l\xE9l\xE8ve l\xE9l\xE8ve l\xE9l\xE8ve")); // the same in 1252
    EXPECT_FALSE(IsOemText(PrivetCP866)); // CP866 letters are no CP850 image here
    std::string s = dos;
    OemToAnsiInPlace(s);
    EXPECT_EQ(s, "l\xE9l\xE8ve l\xE9l\xE8ve l\xE9l\xE8ve");
}
