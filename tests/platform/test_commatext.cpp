/*
 * Checks how TStringList turns its items into one comma-separated text (CommaText) and how it
 * reads such a text back (SetCommaText). Table rows pin down the exact bytes in each direction.
 * Random rounds then show that any list without NUL bytes survives writing and reading unchanged.
 * A writer built from the quoting rules must match CommaText on long lists, and the reader, given
 * arbitrary bytes, stops at the first NUL.
 */
#include "Classes.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace std::string_literals;
using testsupport::Lines;
using testsupport::linesOf;
using testsupport::listOf;

// One row serves both directions: items is the list, text its comma form, and name labels the
// generated test; reading is not the exact inverse of writing, so each direction has its own
// table.
struct CommaCase {
    const char* name;
    Lines items;
    std::string text;
};

// Found by gtest through the argument's namespace, so a failing row prints as its name instead of
// its raw bytes.
void PrintTo(const CommaCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<CommaCase>& info) {
    return info.param.name;
}

class CommaWriting : public testing::TestWithParam<CommaCase> {};

TEST_P(CommaWriting, JoinsTheItems) {
    EXPECT_EQ(listOf(GetParam().items).CommaText(), GetParam().text);
}

// Only bytes 1 to 32, quotation marks and commas cause quoting, so DEL, apostrophes and bytes from
// 0x80 up are written bare.
INSTANTIATE_TEST_SUITE_P(
    Items, CommaWriting,
    testing::Values(CommaCase{"NoItems", {}, ""}, CommaCase{"OnlyItemEmpty", {""}, "\"\""},
                    CommaCase{"Plain", {"a", "b", "c"}, "a,b,c"},
                    CommaCase{"BlankQuotes", {"a", "b c", "d"}, "a,\"b c\",d"},
                    CommaCase{"QuoteDoubled", {"d\"e"}, "\"d\"\"e\""},
                    CommaCase{"CommaQuotes", {"a,b"}, "\"a,b\""},
                    CommaCase{"LineBreakQuotes", {"a\r\nb"}, "\"a\r\nb\""},
                    CommaCase{"TabQuotes", {"\tx"}, "\"\tx\""},
                    CommaCase{"ControlCharacterQuotes", {"\x01"}, "\"\x01\""},
                    CommaCase{"EmptyAmongOthersUnquoted", {"a", "", "b"}, "a,,b"},
                    CommaCase{"EmptyLast", {"a", ""}, "a,"}, CommaCase{"TwoEmpty", {"", ""}, ","},
                    CommaCase{"HighBytesNeverQuote", {"\xa0x\xff", "\x80"}, "\xa0x\xff,\x80"},
                    CommaCase{"DeleteAndApostropheUnquoted", {"\x7f'"}, "\x7f'"}),
    CaseName);

class CommaReading : public testing::TestWithParam<CommaCase> {};

TEST_P(CommaReading, GivesTheFields) {
    // The list starts with an item and an object, so the checks below show that SetCommaText
    // replaces the old contents and resets every object to 0.
    TStringList list = listOf({"old"});
    list.PutObject(0, 5);
    list.SetCommaText(GetParam().text);
    EXPECT_EQ(linesOf(list), GetParam().items);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Objects(i), 0);
}

// Reading accepts more than writing produces: blanks and control bytes separate fields, an
// unclosed quotation takes the rest of the text, and text after a closing mark starts a new field.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommaReading,
    testing::Values(CommaCase{"Empty", {}, ""}, CommaCase{"OnlyBlanks", {}, " \t\r\n"},
                    CommaCase{"BlankSeparates", {"a", "b", "c"}, "a b,c"},
                    CommaCase{"EmptyBetweenCommas", {"a", "", "b"}, "a,,b"},
                    CommaCase{"FinalCommaAddsEmpty", {"a", ""}, "a,"},
                    CommaCase{"FinalCommaThenBlanksAddsNone", {"a"}, "a, "},
                    CommaCase{"LeadingComma", {"", "a"}, ",a"},
                    CommaCase{"LoneComma", {"", ""}, ","},
                    CommaCase{"BlankCommaBlank", {""}, " , "},
                    CommaCase{"LineBreakSeparates", {"a", "b"}, "a\r\nb"},
                    CommaCase{"ControlCharacterSeparates",
                              {"a", "b"},
                              "a\x01"
                              "b"},
                    CommaCase{"LeadingBlanksSkipped", {"a"}, "  a"},
                    CommaCase{"Quoted", {"b c", "x"}, "\"b c\",x"},
                    CommaCase{"QuotedKeepsBreaksAndCommas", {"a,\r\nb "}, "\"a,\r\nb \""},
                    CommaCase{"DoubledQuote", {"d\"e"}, "\"d\"\"e\""},
                    CommaCase{"QuotedEmpty", {""}, "\"\""},
                    CommaCase{"UnclosedTakesTheRest", {"abc"}, "\"abc"},
                    CommaCase{"UnclosedDoubledReadAsOne", {"a\"b, c\""}, "\"a\"\"b, c\"\""},
                    CommaCase{"TextAfterClosingQuoteIsNewField", {"a", "b"}, "\"a\"b"},
                    CommaCase{"QuoteInsideUnquotedIsOrdinary", {"a\"b"}, "a\"b"},
                    CommaCase{"BlanksAroundComma", {"a", "b"}, "\"a\" , \"b\""},
                    CommaCase{"NulEndsText", {"a"}, "a\0,b"s}, CommaCase{"NulFirst", {}, "\0a"s},
                    CommaCase{"NulInsideQuotes", {"a"}, "\"a\0b\""s},
                    CommaCase{"HighBytesAreText", {"\x80\xff\xa0"}, "\x80\xff\xa0"}),
    CaseName);

// In sorted mode A and a compare equal, so the a read later is dropped and the result is ordered
// with A before b.
TEST(CommaText, SortedModeKeepsTheFirstOfEqualItems) {
    TStringList list;
    list.SetSorted(true);
    list.SetCommaText("b,A,a");
    EXPECT_EQ(linesOf(list), (Lines{"A", "b"}));
}

// Items of bytes 1 to 255, weighted towards the characters that decide quoting.
Lines RandomItems(std::mt19937& random) {
    // The quoting triggers sit beside neighbours just outside the rule, such as 0x1f against '!'
    // (33) and DEL and the high bytes, so both sides of each boundary are tried.
    static const std::string special = "\",  \r\n\t\x01\x1f!\x7f\x80\xa0\xff";
    std::uniform_int_distribution<int> count(0, 12), length(0, 10), coin(0, 2);
    std::uniform_int_distribution<int> anyByte(1, 255), pick(0, int(special.size()) - 1);
    // Up to 12 items of up to 10 bytes each; each byte has one chance in three of coming from
    // special.
    Lines items(static_cast<size_t>(count(random)));
    for (std::string& item : items) {
        const int n = length(random);
        for (int i = 0; i < n; ++i)
            item += coin(random) == 0 ? special[static_cast<size_t>(pick(random))]
                                      : static_cast<char>(anyByte(random));
    }
    return items;
}

// NUL is left out of the items because the reader stops at it; every other byte must come back
// unchanged.
TEST(CommaText, EveryListWithoutNulBytesComesBackWhole) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        const Lines items = RandomItems(random);
        const std::string text = listOf(items).CommaText();
        TStringList back;
        back.SetCommaText(text);
        ASSERT_EQ(linesOf(back), items) << "round " << round;
    }
}

// The comma form written item by item, as the rules say it.
std::string CommaTextOf(const Lines& items) {
    // A lone empty item must be quoted, or its text would be empty and read back as no items at
    // all; empty items among others are written as nothing between commas.
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        const std::string& item = items[i];
        // An item is quoted when it holds any byte from 1 to 32, a quotation mark or a comma; for
        // example, d"e becomes "d""e".
        const bool quoted = std::any_of(item.begin(), item.end(), [](char c) {
            return (static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32) ||
                   c == '"' || c == ',';
        });
        if (!quoted) {
            text += item;
            continue;
        }
        text += '"';
        for (const char c : item)
            text += c == '"' ? std::string(2, '"') : std::string(1, c);
        text += '"';
    }
    return text;
}

// Lists long enough to be written and read in blocks on every core, with items long enough
// to be searched 16 bytes at a time.
TEST(CommaText, LongListsAreWrittenAsTheRulesSayAndComeBackWhole) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> length(0, 40), coin(0, 9);
    std::uniform_int_distribution<int> anyByte(1, 255), pick(0, 4);
    const std::string special = "\" ,\r";
    for (const size_t count : {size_t{30000}, size_t{100001}}) {
        Lines items(count);
        for (std::string& item : items) {
            // Most items plain; some with one special byte anywhere, quotation marks
            // doubled at the start, the end or side by side.
            const int n = length(random);
            for (int i = 0; i < n; ++i)
                item += static_cast<char>('a' + (i + n) % 26);
            // About one item in ten gets one byte replaced: half the time by one of the four
            // special bytes, otherwise by any byte from 1 to 255.
            if (coin(random) == 0 && n > 0)
                item[static_cast<size_t>(length(random) % n)] =
                    coin(random) < 5 ? special[static_cast<size_t>(pick(random) % 4)]
                                     : static_cast<char>(anyByte(random));
            // Another one in ten is wrapped as ""item", so its doubled marks land at both ends,
            // side by side with the enclosing ones.
            if (coin(random) == 0)
                item = "\"\"" + item + "\"";
        }
        // The last item holds a comma and quotation marks, so it is written quoted, and its
        // closing mark is the final byte of the text, which the cut below removes.
        items.back() = "\"unclosed, with \"\" inside";
        const TStringList list = listOf(items);
        const std::string text = list.CommaText();
        ASSERT_EQ(text, CommaTextOf(items)) << count << " items";
        TStringList back = listOf({"old"});
        back.SetCommaText(text);
        ASSERT_EQ(linesOf(back), items) << count << " items";
        for (int i = 0; i < back.Count(); ++i)
            ASSERT_EQ(back.Objects(i), 0);
        // Without its closing quotation mark the last field takes the rest of the text.
        back.SetCommaText(text.substr(0, text.size() - 1));
        // Even unclosed, the field is read as the whole item, with each doubled mark read as one.
        ASSERT_EQ(linesOf(back), items) << "unclosed, " << count << " items";
    }
}

// Reading the whole text must give the same items as reading only its part before the first NUL;
// when there is no NUL, find gives npos and substr keeps everything.
TEST(CommaText, AnyTextIsReadToItsFirstNulAndTheReadingEnds) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 40), anyByte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = length(random), i = 0; i < n; ++i)
            text += static_cast<char>(anyByte(random));
        TStringList whole, cut;
        whole.SetCommaText(text);
        cut.SetCommaText(text.substr(0, text.find('\0')));
        ASSERT_EQ(linesOf(whole), linesOf(cut));
        // The count never exceeds the length plus one; "," reaches that bound, one byte giving two
        // empty items.
        ASSERT_LE(whole.Count(), static_cast<int>(text.size()) + 1);
    }
}

} // namespace
