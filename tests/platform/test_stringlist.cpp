/*
 * Tests TStringList: cutting text into items on CR LF, lone CR and lone LF, stopping at a NUL
 * byte; the text form, which ends every item in CR LF; index errors; sorted mode; sorting, which
 * keeps equal items in order; custom sorts; Assign; and the SetTextOf and ExchangeTextOf moves,
 * which must give what a round trip through the text form gives. Lists are built and read back
 * through the testsupport helpers. The million-item cases share one list that is built once and
 * copied for each case, so no case changes it.
 */
#include "Classes.h"
#include "Collation.h"
#include "Parallel.h"
#include "SysUtils.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::linesOf;
using testsupport::listOf;

// One splitting case: name becomes the test's suffix, text is the input, items are the expected
// result.
struct SplitCase {
    const char* name;
    std::string text;
    Lines items;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class TextSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(TextSplitting, CutsTheTextIntoItems) {
    // The list starts with items and a filled slot, so the test also shows that SetText replaces
    // the old items instead of appending to them, and that no old slot survives.
    TStringList list = listOf({"old", "items"});
    list.PutObject(0, 7);
    list.SetText(GetParam().text);
    EXPECT_EQ(linesOf(list), GetParam().items);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Objects(i), 0) << "a new item carries an empty slot";
}

using namespace std::string_literals;

// The cases with a NUL are written with the ""s literal, so the byte stays in the std::string; a
// plain char pointer would end the text there.
INSTANTIATE_TEST_SUITE_P(
    Breaks, TextSplitting,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb", {"a", "b"}},
        SplitCase{"FinalBreakStartsNoItem", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"LoneCr", "a\rb", {"a", "b"}}, SplitCase{"LoneLf", "a\nb", {"a", "b"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, SplitCase{"OnlyCrLf", "\r\n", {""}},
        SplitCase{"TwoCrLf", "\r\n\r\n", {"", ""}}, SplitCase{"BlanksKept", "  a \r\n", {"  a "}},
        SplitCase{"NulEndsText", "a\r\nb\0c\r\nd"s, {"a", "b"}},
        SplitCase{"NulAtLineStart", "a\r\n\0b"s, {"a"}}, SplitCase{"NulFirst", "\0abc"s, {}},
        SplitCase{"ControlBytesKept", "\x01\x02\t\x7f\xff", {"\x01\x02\t\x7f\xff"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(StringListText, LargeTextsAreCutAsSmallOnes) {
    // A large text is cut on every core, in pieces that must never split a CR LF pair.
    std::mt19937 rng(47);
    // Words include an empty one, bytes above 0x7F, blanks and control bytes, but never CR or LF,
    // so each word stays exactly one item.
    const char* const words[] = {"", "a", "Pear", "\xE0\xE1", " x ", "\x01\t"};
    const char* const breaks[] = {"\r\n", "\r", "\n"};
    Lines items;
    std::string text;
    // The break written after the previous item, kept for the empty-item rule below.
    const char* previous = "";
    // Three times ParallelFrom items, so the text is far larger than the size the test's opening
    // comment speaks of.
    while (items.size() < 3 * ParallelFrom) {
        items.push_back(words[rng() % std::size(words)]);
        // An empty item after a lone CR ends in CR too, or the two breaks would read as one.
        const char* end = items.back().empty() && std::string(previous) == "\r"
                              ? "\r"
                              : breaks[rng() % std::size(breaks)];
        text += items.back() + end;
        previous = end;
    }
    // The last item has no break after it; a final break would start no item, so both forms give
    // the same items.
    items.push_back("last, without a break");
    text += items.back();
    TStringList list;
    list.SetText(text);
    EXPECT_EQ(linesOf(list), items);
    // The text form writes CR LF after each item, the last one included.
    std::string joined;
    for (const std::string& item : items)
        joined += item + "\r\n";
    EXPECT_EQ(list.Text(), joined) << "every item followed by CR LF, whatever the list's size";
}

TEST(StringListText, EveryItemEndsInCrLf) {
    // A list with no items gives an empty text, and two empty items give two CR LF pairs.
    EXPECT_EQ(TStringList().Text(), "");
    EXPECT_EQ(listOf({"a", "b"}).Text(), "a\r\nb\r\n");
    EXPECT_EQ(listOf({"", ""}).Text(), "\r\n\r\n");
}

TEST(StringListText, SettingTextInSortedModeSortsAndDropsEqualItems) {
    TStringList list;
    list.SetSorted(true);
    // "A" and "a" compare equal when case is ignored; the "A" that comes first stays and the later
    // "a" is dropped.
    list.SetText("b\r\nA\r\na\r\nc");
    EXPECT_EQ(linesOf(list), (Lines{"A", "b", "c"}));
}

TEST(StringListText, SettingALargeTextInSortedModeTakesNoQuadraticTime) {
    std::string text;
    // 7919 shares no factor with 100000, so the key takes each of its 100000 values three times,
    // at i, i + 100000 and i + 200000. Those three i have the same parity and so the same suffix,
    // which leaves 100000 distinct items. The L suffix makes the product a long: it reaches about
    // 2.37 billion, beyond a 32-bit int.
    for (int i = 0; i < 300000; ++i)
        text += std::to_string(i * 7919L % 100000) + (i % 2 ? "a\r\n" : "A\r\n");
    TStringList list;
    list.SetSorted(true);
    list.SetText(text);
    EXPECT_EQ(list.Count(), 100000);
    // Each item must compare strictly below the next, which shows both the order and that no equal
    // items are left.
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LT(AnsiCompareText(list[i - 1], list[i]), 0);
    EXPECT_EQ(list.IndexOf("0A"), 0) << "the first of the equal items stays";
}

TEST(StringListIndex, OutsideTheListRaisesWithTheIndex) {
    TStringList list = listOf({"a", "b"});
    // Only EStringListError is caught, so any other exception escapes and fails the test. FAIL
    // returns from the lambda alone, and the next call still runs.
    const auto expectError = [](auto action, const std::string& message) {
        try {
            action();
            FAIL() << "no error for " << message;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    };
    // The cast to void discards the item that the read returns.
    expectError([&] { (void)list[2]; }, "List index out of bounds (2)");
    expectError([&] { (void)list.Strings(-1); }, "List index out of bounds (-1)");
    expectError([&] { list.Delete(5); }, "List index out of bounds (5)");
    expectError([&] { list.Exchange(0, 3); }, "List index out of bounds (3)");
    expectError([&] { list.Put(2, "x"); }, "List index out of bounds (2)");
    expectError([&] { (void)list.Objects(9); }, "List index out of bounds (9)");
    expectError([&] { list.PutObject(-2, 1); }, "List index out of bounds (-2)");
    // The earlier failed calls must have left both the items and their order unchanged.
    EXPECT_EQ(linesOf(list), (Lines{"a", "b"})) << "a failed call changes nothing";
}

TEST(StringListEdit, ExchangeAndDeleteMoveSlotsWithTheirItems) {
    TStringList list = listOf({"a", "b", "c"});
    for (int i = 0; i < 3; ++i)
        list.PutObject(i, 10 + i);
    // Slots travel with their items: "c" brings slot 12 to index 0, and "a" takes slot 10 to index
    // 2.
    list.Exchange(0, 2);
    EXPECT_EQ(linesOf(list), (Lines{"c", "b", "a"}));
    EXPECT_EQ(list.Objects(0), 12);
    EXPECT_EQ(list.Objects(2), 10);
    // Deleting "b" shifts "a", with slot 10, down to index 1.
    list.Delete(1);
    EXPECT_EQ(linesOf(list), (Lines{"c", "a"}));
    EXPECT_EQ(list.Objects(1), 10);
}

// Switching on sorted mode keeps all five items, unlike adding in that mode. The order within the
// equal pair "A" and "a" is left open.
TEST(StringListSorted, SwitchingOnSortsAndKeepsEqualItems) {
    TStringList list = listOf({"b", "A", "a", "B", "c"});
    list.SetSorted(true);
    const Lines lines = linesOf(list);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "c");
    EXPECT_TRUE((lines[0] == "A" && lines[1] == "a") || (lines[0] == "a" && lines[1] == "A"));
    list.SetSorted(false);
    EXPECT_EQ(linesOf(list), lines) << "switching off changes no order";
}

TEST(StringListSorted, AddingAnEqualItemKeepsThePresentOne) {
    TStringList list;
    list.SetSorted(true);
    list.Add("pear");
    const int apple = list.AddObject("apple", 5);
    EXPECT_EQ(apple, 0);
    // An equal item is not added: its index is returned, and slot 5 is not replaced by 9.
    EXPECT_EQ(list.AddObject("APPLE", 9), 0) << "the index of the present item";
    list.Add("fig");
    EXPECT_EQ(linesOf(list), (Lines{"apple", "fig", "pear"}));
    EXPECT_EQ(list.Objects(0), 5);
}

TEST(StringListSearch, LinearFindsTheFirstEqualItemBinaryFindsOne) {
    TStringList list = listOf({"x", "Apple", "b", "APPLE"});
    // A linear search ignores case and returns the first equal item, index 1, not index 3.
    EXPECT_EQ(list.IndexOf("apple"), 1);
    EXPECT_EQ(list.IndexOf("none"), -1);
    EXPECT_EQ(TStringList().IndexOf(""), -1);
    // Once sorted the list reads Apple and APPLE (in either order), then b, then x. A binary
    // search may land on either equal item.
    list.SetSorted(true);
    const int found = list.IndexOf("aPPle");
    ASSERT_GE(found, 0);
    EXPECT_EQ(found <= 1, true);
    EXPECT_EQ(list.IndexOf("c"), -1);
    int place = -1;
    EXPECT_FALSE(list.Find("c", place));
    EXPECT_EQ(place, 3) << "the insertion point: after b, before x";
}

TEST(StringListSort, IgnoresCaseAndCarriesSlots) {
    TStringList list = listOf({"delta", "Charlie", "alpha", "Bravo"});
    for (int i = 0; i < 4; ++i)
        list.PutObject(i, i);
    list.Sort();
    EXPECT_EQ(linesOf(list), (Lines{"alpha", "Bravo", "Charlie", "delta"}));
    // "alpha" had slot 2 and "delta" had slot 0; the slots move with their items.
    EXPECT_EQ(list.Objects(0), 2);
    EXPECT_EQ(list.Objects(3), 0);
}

TEST(StringListSort, EqualItemsKeepTheirOrderInListsOfAnySize) {
    // The result must not depend on how a large list's sort was split over the cores.
    for (const size_t count : {size_t{300}, 2 * ParallelFrom}) {
        std::mt19937 rng(43);
        const char* const words[] = {"pear", "PEAR", "Pear", "fig", "FIG", "apple", "Apple", ""};
        TStringList list;
        for (size_t i = 0; i < count; ++i) {
            list.Add(words[rng() % std::size(words)]);
            // Each slot holds the item's original index, so among adjacent equal items the slots
            // must rise if the sort keeps their order.
            list.PutObject(static_cast<int>(i), static_cast<intptr_t>(i));
        }
        list.Sort();
        for (int i = 1; i < list.Count(); ++i) {
            const int c = AnsiCompareText(list[i - 1], list[i]);
            ASSERT_LE(c, 0) << "at " << i;
            if (c == 0) {
                ASSERT_LT(list.Objects(i - 1), list.Objects(i)) << count << " items, at " << i;
            }
        }
    }
}

// Comparer given the list and two indices: negative, zero or positive by the difference in length.
int byLength(TStringList& list, int a, int b) {
    return static_cast<int>(list[a].size()) - static_cast<int>(list[b].size());
}

TEST(StringListSort, CustomSortOrdersByTheComparer) {
    // Every length is different, so only one order is right.
    TStringList list = listOf({"ccc", "a", "dddd", "bb", ""});
    list.CustomSort(byLength);
    EXPECT_EQ(linesOf(list), (Lines{"", "a", "bb", "ccc", "dddd"}));
}

TEST(StringListSort, NothingInSortedModeOrUnderTwoItems) {
    TStringList list = listOf({"b", "a"});
    list.SetSorted(true);
    // In sorted mode the items stay in sorted order; "c" is placed by its Add, and the comparer is
    // not applied.
    list.Add("c");
    list.CustomSort(byLength);
    EXPECT_EQ(linesOf(list), (Lines{"a", "b", "c"}));
    // A single-item list stays as it is.
    TStringList one = listOf({"x"});
    one.CustomSort(byLength);
    EXPECT_EQ(linesOf(one), (Lines{"x"}));
}

TEST(StringListSort, CustomSortSurvivesALongSortedRun) {
    // A quicksort with a middle pivot must not recurse once per item.
    TStringList list;
    // Lengths cycle from 0 to 6, so about 28,600 items share each length; the check only asks for
    // lengths that never fall.
    for (int i = 0; i < 200000; ++i)
        list.Add(std::string(static_cast<size_t>(i % 7), 'x'));
    list.CustomSort(byLength);
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LE(list[i - 1].size(), list[i].size());
}

TEST(StringListAssign, CopiesItemsWithSlotsThroughTheTargetsAdding) {
    TStringList source = listOf({"b", "a", "B"});
    source.PutObject(2, 42);
    TStringList plain = listOf({"old"});
    // A plain target drops "old", then copies the items in order together with their slots, so "B"
    // arrives with slot 42.
    plain.Assign(source);
    EXPECT_EQ(linesOf(plain), (Lines{"b", "a", "B"}));
    EXPECT_EQ(plain.Objects(2), 42);
    TStringList sorted;
    sorted.SetSorted(true);
    // A sorted target adds each item through its own Add, so "B", equal to "b", is dropped and the
    // result comes out sorted.
    sorted.Assign(source);
    EXPECT_EQ(linesOf(sorted), (Lines{"a", "b"}));
}

} // namespace

namespace {

// One transfer case: the source items, and the items that the source's text form gives.
struct TextOfCase {
    const char* name;
    Lines source;
    Lines items;
};

void PrintTo(const TextOfCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFormTransfer : public testing::TestWithParam<TextOfCase> {};

// Items travel between lists through their text form; SetTextOf gives what the text would.
TEST_P(TextFormTransfer, GivesWhatTheTextFormGives) {
    const TextOfCase& c = GetParam();
    TStringList source = listOf(c.source);
    for (int i = 0; i < source.Count(); ++i)
        source.PutObject(i, i + 1);
    TStringList viaText = listOf({"old"});
    // The expected items are checked against a real round trip through the text form first, so a
    // wrong case fails here and not inside the moves.
    viaText.SetText(source.Text());
    ASSERT_EQ(linesOf(viaText), c.items) << "the case itself is wrong";

    TStringList copied = listOf({"old", "items"});
    copied.SetTextOf(source);
    EXPECT_EQ(linesOf(copied), c.items);
    EXPECT_EQ(linesOf(source), c.source) << "a copy leaves its source alone";
    for (int i = 0; i < source.Count(); ++i)
        EXPECT_EQ(source.Objects(i), i + 1) << "and its slots";

    TStringList taken;
    TStringList from = listOf(c.source);
    // The moved-from list must come out empty.
    taken.SetTextOf(std::move(from));
    EXPECT_EQ(linesOf(taken), c.items);
    EXPECT_EQ(from.Count(), 0) << "taking empties the source";

    TStringList self = listOf(c.source);
    for (int i = 0; i < self.Count(); ++i)
        self.PutObject(i, 5);
    self.SetTextOf(self);
    EXPECT_EQ(linesOf(self), c.items) << "onto itself";

    // The right list's "p\nq" splits into two items, so the two sides of the exchange are told
    // apart.
    TStringList left = listOf(c.source), right = listOf({"p\nq", "r"});
    for (TStringList* list : {&left, &right})
        for (int i = 0; i < list->Count(); ++i)
            list->PutObject(i, 9);
    left.ExchangeTextOf(right);
    EXPECT_EQ(linesOf(left), (Lines{"p", "q", "r"}));
    EXPECT_EQ(linesOf(right), c.items) << "exchanged";
    TStringList both = listOf(c.source);
    both.ExchangeTextOf(both);
    EXPECT_EQ(linesOf(both), c.items) << "exchanged with itself";

    for (const TStringList* list : {&copied, &taken, &self, &left, &right, &both})
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_EQ(list->Objects(i), 0) << "slots are never carried";
}

INSTANTIATE_TEST_SUITE_P(
    Items, TextFormTransfer,
    testing::Values(TextOfCase{"Plain", {"a", "", "b", ""}, {"a", "", "b", ""}},
                    TextOfCase{"CrLfInside", {"x\r\ny", "z"}, {"x", "y", "z"}},
                    TextOfCase{"LoneCrAndLf", {"a\rb\nc"}, {"a", "b", "c"}},
                    TextOfCase{"TrailingCr", {"x\r", "y"}, {"x", "", "y"}},
                    TextOfCase{"TrailingLf", {"x\n"}, {"x", ""}},
                    TextOfCase{"LfCr", {"x\n\ry"}, {"x", "", "y"}},
                    TextOfCase{"OnlyBreak", {"\r\n"}, {"", ""}},
                    TextOfCase{"NulEndsEverything", {"a", std::string("b\0c", 3), "d"}, {"a", "b"}},
                    TextOfCase{"NulFirst", {std::string("\0x", 2), "d"}, {}},
                    TextOfCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<TextOfCase>& info) { return info.param.name; });

// A million items that each stay one item in the text form: lengths 0 to 40 (either side of
// the 16-byte blocks they are searched in), bytes 1 to 255 but CR and LF, slots filled.
const TStringList& MillionCleanItems() {
    // Built once on first use, then copied by each case. The items vector is filled directly
    // through ItemsRef, not by adding one item at a time.
    static const TStringList list = [] {
        TStringList made;
        std::vector<TStringList::Item>& items = made.ItemsRef();
        items.resize(1000000);
        for (size_t i = 0; i < items.size(); ++i) {
            std::string& text = items[i].text;
            // Item i has i % 41 bytes, from 0 to 40.
            for (size_t j = 0; j < i % 41; ++j) {
                // The byte formula gives values from 1 to 255, never NUL; CR and LF are then
                // turned into 'x'.
                const char c = static_cast<char>(1 + (i * 31 + j * 7) % 255);
                text += c == '\r' || c == '\n' ? 'x' : c;
            }
            // Slot i + 1, so the last of the million holds 1000000, the list's count.
            items[i].object = static_cast<intptr_t>(i + 1);
        }
        return made;
    }();
    return list;
}

struct CutAtEndCase {
    const char* name;
    std::vector<std::pair<size_t, std::string>> put; // items replaced in the clean million
    // For example "x\r\ny" gives one extra item, +1. A NUL inside the last item cuts the text
    // there but keeps the item, 0. A last item that is only a NUL is lost, -1. A break at item
    // 5000 together with a NUL late in the last item gives +1.
    int added; // items that the text form has more (or fewer) than the list
};

void PrintTo(const CutAtEndCase& c, std::ostream* os) {
    *os << c.name;
}

// The same texts in the same order, and every slot empty.
testing::AssertionResult SameItemsEmptySlots(const TStringList& list, const TStringList& expected) {
    if (list.Count() != expected.Count())
        return testing::AssertionFailure()
               << list.Count() << " items instead of " << expected.Count();
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i] != expected[i])
            return testing::AssertionFailure() << "item " << i << " differs";
        if (list.Objects(i) != 0)
            return testing::AssertionFailure() << "item " << i << " keeps its slot";
    }
    return testing::AssertionSuccess();
}

class TextFormOfMillion : public testing::TestWithParam<CutAtEndCase> {};

// Lists whose items need no cutting take shortcuts; one item that does, last of a million (or
// also early on), must give what the text form gives, on every way of moving items.
TEST_P(TextFormOfMillion, GivesWhatTheTextFormGives) {
    const CutAtEndCase& c = GetParam();
    // A copy, so the replacements below leave the shared list unchanged.
    TStringList source = MillionCleanItems();
    for (const auto& [index, text] : c.put)
        source.Put(static_cast<int>(index), text);
    TStringList expected;
    expected.SetText(source.Text());
    ASSERT_EQ(expected.Count(), source.Count() + c.added) << "the case itself is wrong";

    TStringList copied = listOf({"old"});
    copied.SetTextOf(source);
    EXPECT_TRUE(SameItemsEmptySlots(copied, expected)) << "copied";
    // The last slot still equals the count, as it was built.
    EXPECT_EQ(source.Objects(source.Count() - 1), source.Count()) << "the source keeps its slots";

    TStringList taken = listOf({"old"});
    TStringList from = source;
    taken.SetTextOf(std::move(from));
    EXPECT_TRUE(SameItemsEmptySlots(taken, expected)) << "taken";
    EXPECT_EQ(from.Count(), 0);

    TStringList self = source;
    self.SetTextOf(self);
    EXPECT_TRUE(SameItemsEmptySlots(self, expected)) << "onto itself";

    TStringList left = source, right = source;
    // A lone CR in right's first item gives right one more item in its text form, so each side's
    // expected result differs.
    right.Put(0, "first\rof right");
    TStringList expectedRight;
    expectedRight.SetText(right.Text());
    left.ExchangeTextOf(right);
    EXPECT_TRUE(SameItemsEmptySlots(left, expectedRight)) << "exchanged, left";
    EXPECT_TRUE(SameItemsEmptySlots(right, expected)) << "exchanged, right";

    TStringList both = source;
    both.ExchangeTextOf(both);
    EXPECT_TRUE(SameItemsEmptySlots(both, expected)) << "exchanged with itself";
}

INSTANTIATE_TEST_SUITE_P(
    Items, TextFormOfMillion,
    testing::Values(
        CutAtEndCase{"NoneToCut", {}, 0}, CutAtEndCase{"CrLfLast", {{999999, "x\r\ny"}}, 1},
        CutAtEndCase{"LoneCrLast", {{999999, "x\ry"}}, 1},
        CutAtEndCase{"LoneLfLast", {{999999, "x\ny"}}, 1},
        CutAtEndCase{"BreakEndsLast", {{999999, "a long last item ending in CR\r"}}, 1},
        CutAtEndCase{"NulLast", {{999999, std::string("a long last item\0b", 18)}}, 0},
        CutAtEndCase{"OnlyNulLast", {{999999, std::string(1, '\0')}}, -1},
        CutAtEndCase{"EarlyBreakAndNulLast", {{5000, "x\ny"}, {999999, std::string("z\0", 2)}}, 1}),
    [](const testing::TestParamInfo<CutAtEndCase>& info) { return info.param.name; });

} // namespace
