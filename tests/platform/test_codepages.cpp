#include "CodePages.h"

#include <gtest/gtest.h>

namespace {

const CodePages& cyrillic() {
    static const CodePages pages("1251", "866");
    return pages;
}

const CodePages& western() {
    static const CodePages pages("1252", "850");
    return pages;
}

} // namespace

TEST(CodePagesNames, SettingValuesResolveToSingleByteCodePages) {
    EXPECT_EQ(CodePages::ResolveName("1251"), CodePages::ResolveName("windows-1251"));
    EXPECT_EQ(CodePages::ResolveName("866"), CodePages::ResolveName("ibm-866"));
    EXPECT_EQ(CodePages::ResolveName("850"), CodePages::ResolveName("cp850"));
    for (const char* bad : {"", "no-such-page", "utf-8", "65001", "shift_jis", "ibm-037", "-1"})
        EXPECT_THROW(CodePages::ResolveName(bad), EInvalidCodePage) << bad;
}

TEST(CodePagesSettings, FromSettings) {
    struct Case {
        const char* ansi;
        const char* oem;
        const char* ansiName; // the value that stands after the call
        const char* oemName;
        const char* problem;
    } cases[] = {
        {"", "", "1251", "866", ""},
        {"1252", "850", "1252", "850", ""},
        {"utf-8", "", "1251", "866",
         "Not a single-byte code page based on ASCII: \"utf-8\". The default code page is used "
         "instead."},
        {"1252", "nonsense", "1252", "866",
         "Not a single-byte code page based on ASCII: \"nonsense\". The default code page is used "
         "instead."},
        {"ibm-037", "utf-16", "1251", "866",
         "Not a single-byte code page based on ASCII: \"ibm-037\", \"utf-16\". The default code "
         "page is used instead."},
    };
    for (const Case& c : cases) {
        std::string problem = "stale";
        const CodePages pages = CodePages::FromSettings(c.ansi, c.oem, &problem);
        EXPECT_EQ(pages.AnsiName(), CodePages::ResolveName(c.ansiName)) << c.ansi;
        EXPECT_EQ(pages.OemName(), CodePages::ResolveName(c.oemName)) << c.oem;
        EXPECT_EQ(problem, c.problem);
    }
    // The problem may go unasked for.
    EXPECT_EQ(CodePages::FromSettings("bad", "", nullptr).AnsiName(),
              CodePages::ResolveName("1251"));
}

TEST(CodePagesConversion, WideCharToMultiByte) {
    struct Case {
        std::u16string in;
        std::string cyrillic, western;
    } cases[] = {
        {u"", "", ""},
        {u"plain", "plain", "plain"},
        {u"\u041F\u0451", "\xCF\xB8", "??"}, // Пё
        {u"caf\u00E9", "cafe", "caf\xE9"},   // best fit only where the letter is missing
        {u"\u0107\u010D", "cc", "cc"},       // ć č
        {u"\uFF21", "A", "A"},               // fullwidth A: ICU's fallback
        {u"\u4E2D", "?", "?"},               // no similar character: '?', not ICU's 1A
        {u"\u001A\u007F", "\x1A\x7F", "\x1A\x7F"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
        {u"\U0001F600", "??", "??"}, // one byte a unit
        {u"\u01C6", "?", "?"},       // ǆ: no base letter with marks only
        {u"\u2116", "\xB9", "?"},    // №
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideCharToMultiByte(c.in, cyrillic()), c.cyrillic);
        EXPECT_EQ(WideCharToMultiByte(c.in, western()), c.western);
    }
}

// The bulk conversions of long texts give, unit for unit, what the one-at-a-time tables
// give, with undefined bytes carried as private characters.
TEST(CodePagesConversion, BulkConversionsAgreeWithTheTables) {
    constexpr char16_t Private = 0xE000;
    const CodePages greek("1253", "737"); // D2 and FF undefined
    for (const CodePages* pages : {&cyrillic(), &western(), &greek}) {
        std::string bytes(3000001, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        std::u16string units(bytes.size(), u'\0');
        pages->AnsiToUnits(bytes, units.data(), Private);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const char16_t c = pages->AnsiToUnicode(b);
            ASSERT_EQ(units[i], c == u'\uFFFD' ? Private + b : c) << pages->AnsiName() << " " << i;
        }

        std::u16string all(2 * 65536 + 3, u'\0');
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<char16_t>(i);
        std::string back(all.size(), '\0');
        pages->UnitsToAnsi(all, back.data(), Private);
        for (size_t i = 0; i < all.size(); ++i) {
            const char16_t c = all[i];
            const bool undefinedByte =
                c >= Private && c <= Private + 0xFF &&
                pages->AnsiToUnicode(static_cast<unsigned char>(c - Private)) == u'\uFFFD';
            const auto expected =
                undefinedByte ? static_cast<unsigned char>(c - Private) : pages->UnitToAnsi(c);
            ASSERT_EQ(static_cast<unsigned char>(back[i]), expected)
                << pages->AnsiName() << " " << i;
        }
        // Every byte comes back.
        std::string again(bytes.size(), '\0');
        pages->UnitsToAnsi(units, again.data(), Private);
        ASSERT_EQ(again, bytes) << pages->AnsiName();
    }
    std::string one(3, '\0');
    greek.UnitsToAnsi(u"A\uE0D2\uE041", one.data(), Private);
    EXPECT_EQ(one, "A\xD2?");
}

TEST(CodePagesConversion, OemToCharAAndCharToOemA) {
    // In place, up to the first NUL; ASCII and the IBM control bytes stay.
    char text[] = "\x8F\xE0\xA8\xA2\xA5\xE2 \x1A\x1C\x7F\0\xAF";
    OemToCharA(text, text, cyrillic());
    EXPECT_EQ(std::string(text, 12),
              "\xCF\xF0\xE8\xE2\xE5\xF2 \x1A\x1C\x7F" + std::string(1, '\0') + "\xAF");
    char oem[16] = {};
    CharToOemA("\xCF\xF0\xE8\xE2\xE5\xF2", oem, cyrillic());
    EXPECT_STREQ(oem, "\x8F\xE0\xA8\xA2\xA5\xE2");
    // Box drawing has no place in Windows-1251: the default character.
    char box[] = "\xC9\xCD\xBB";
    OemToCharA(box, box, cyrillic());
    EXPECT_STREQ(box, "???");
    // No base-letter guesses towards the OEM code page: š stays unknown to CP850 and
    // becomes SUB, which never stands after a letter in real text.
    CharToOemA("\x9A\xE9", oem, western());
    EXPECT_STREQ(oem, "\x1A\x82");
}

TEST(CodePagesConversion, EveryOemByteHasAnAnsiByteAndBack) {
    for (int b = 0; b < 0x80; ++b) {
        EXPECT_EQ(cyrillic().OemToAnsi(b), b);
        EXPECT_EQ(cyrillic().AnsiToOem(b), b);
        EXPECT_EQ(western().OemToAnsi(b), b);
    }
    // Round trip of every Russian letter.
    for (int b = 0xC0; b <= 0xFF; ++b)
        EXPECT_EQ(cyrillic().OemToAnsi(cyrillic().AnsiToOem(b)), b) << b;
}

TEST(CodePagesCase, IsCharLowerAAndUpperCasing) {
    std::string lower1251;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (IsCharLowerA(static_cast<char>(b), cyrillic()))
            lower1251 += static_cast<char>(b);
    std::string expected = "\x83\x90\x9A\x9C\x9D\x9E\x9F\xA2\xB3\xB4\xB5\xB8\xBA\xBC\xBE\xBF";
    for (int b = 0xE0; b <= 0xFF; ++b)
        expected += static_cast<char>(b);
    EXPECT_EQ(lower1251, expected);
    EXPECT_FALSE(IsCharLowerA('\x98', cyrillic())); // undefined in 1251
    EXPECT_FALSE(IsCharLowerA('A', cyrillic()));
    EXPECT_TRUE(IsCharLowerA('z', cyrillic()));

    char ayya[] = "\xE0\xF3\xFF";
    EXPECT_EQ(CharUpperBuffA(ayya, 3, cyrillic()), 3u);
    EXPECT_STREQ(ayya, "\xC0\xD3\xDF");
    char same[] = "\xE0\xF3\xFF";
    CharUpperBuffA(same, 3, western());
    EXPECT_STREQ(same, "\xC0\xD3\x9F"); // à ó ÿ to À Ó Ÿ
    char micro[] = "\xB5\xDF";          // µ and ß have no upper case in 1252
    CharUpperBuffA(micro, 2, western());
    EXPECT_STREQ(micro, "\xB5\xDF");
    char mixed[] = "Abc\xC0\xE0";
    CharLowerBuffA(mixed, 5, cyrillic());
    EXPECT_STREQ(mixed, "abc\xE0\xE0");
}

TEST(CodePagesCurrent, CopiesShareNothingObservable) {
    CodePages pages("1252", "850");
    CodePages copy = pages;
    pages = CodePages();
    EXPECT_EQ(copy.UnitToAnsi(u'\u00E9'), 0xE9);
    EXPECT_EQ(pages.UnitToAnsi(u'\u00E9'), 'e');
}
