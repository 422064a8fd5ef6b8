/*
 * Tests the line operations of ListOp against worked cases and against slower references built
 * from plain list and library primitives. Covered are the numeric key that ExtractNumber takes
 * from a line, CompareNumbers and SortByNumbers, the four set operations, duplicate marks and
 * removal, reversal and shuffling. randomItem and largeList make inputs full of case variants, so
 * items equal under AnsiSameText occur often. Several tests run once with a small count and once
 * with a count taken from ParallelFrom, so both list sizes are checked. Object slots are used to
 * follow items through a reordering.
 */
#include "ListOp.h"

#include "Collation.h"
#include "Parallel.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Lines;
using testsupport::linesOf;
using testsupport::listOf;

// ---- The numeric key ----------------------------------------------------------------

struct KeyCase {
    // The text the key is taken from; any bytes may appear.
    std::string line;
    // The expected key; NoNumber where the line yields no number.
    double key;
};

TEST(ExtractNumber, WorkedKeys) {
    // The cases show how a line is read. Only the first number counts ("5-3" gives 5). A minus
    // right before it is the sign ("item-12" is -12), but a blank between them drops it ("- 5").
    // Of several separators, only the last one followed by digits is the decimal point:
    // "1,234,567" is 1234.567 and "1.2.3" is 12.3. A separator at the start or end is ignored
    // (".5" is 5, "Version 1.2." is 12), and two in a row end the number ("1,,2" is 1). There are
    // no exponents and no hex.
    const KeyCase cases[] = {
        {"abc", NoNumber},
        {"", NoNumber},
        {"item-12", -12},
        {"- 5", 5},
        {"--5", -5},
        {"+5", 5},
        {"5-3", 5},
        {"ab2.5c", 2.5},
        {"1,5", 1.5},
        {"1,234", 1.234},
        {"1,234,567", 1234.567},
        {"1.2.3", 12.3},
        {"1.234.567,89", 1234567.89},
        {"1,234,567.89", 1234567.89},
        {"Version 1.2.", 12},
        {"5.", 5},
        {"1,,2", 1},
        {".5", 5},
        {"1e5", 1},
        {"12 345", 12},
        {"0x1F", 0},
        {"007", 7},
        {"-0", 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ExtractNumber(c.line), c.key) << "line: " << c.line;
    // Negative zero equals zero, so only signbit can show that the minus sign is kept.
    EXPECT_TRUE(std::signbit(ExtractNumber("-0")));
}

TEST(ExtractNumber, NoNumberIsMinusTenToTheHundred) {
    // A line of "-1" and 100 zeros gets exactly the key of a line without digits, and anything
    // more negative sorts below such lines.
    EXPECT_EQ(NoNumber, -1e100);
    EXPECT_EQ(ExtractNumber("-1" + std::string(100, '0')), NoNumber);
    EXPECT_LT(ExtractNumber("-2" + std::string(100, '0')), NoNumber);
}

// The largest 80-bit extended value in decimal.
std::string extendedMax() {
    // Big enough for the 4933 digits of the largest extended value and the closing NUL.
    char buffer[5000];
    // "%.0Lf" prints the whole integer part with no fraction; the length check in the test
    // confirms that long double has the extended format here.
    std::snprintf(buffer, sizeof buffer, "%.0Lf", LDBL_MAX);
    return buffer;
}

// The digits are first read at extended precision. A value past the largest double but within the
// extended range becomes an infinity of its sign; a value past the extended range gives NoNumber.
TEST(ExtractNumber, KeysBeyondADoubleAreInfiniteNotErrors) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string max = extendedMax();
    ASSERT_EQ(max.size(), 4933u);
    std::string aboveMax = max;
    // Raising the last digit by one gives a number with the same digit count that lies just past
    // the extended maximum.
    aboveMax.back() = static_cast<char>(aboveMax.back() + 1);
    const KeyCase cases[] = {
        {"1" + std::string(309, '0'), inf},    // just past the largest Double
        {"x-9" + std::string(400, '9'), -inf}, // negative, far past it
        {max, inf},                            // still within the extended format
        {"1" + std::string(4932, '0') + " apples", inf},
        {aboveMax, NoNumber}, // past the extended format
        {std::string(5000, '9'), NoNumber},
        {"1." + std::string(5000, '0'), NoNumber}, // the digits count, the point does not
        {"0." + std::string(400, '0') + "1", 0},   // a tiny fraction is zero
        {std::string(6000, '0') + "42", 42},       // leading zeros add nothing
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ExtractNumber(c.line), c.key) << "line of " << c.line.size() << " bytes";
}

TEST(CompareNumbers, LinesWithoutDigitsSortFirst) {
    // The key of "-1" and 120 zeros is -1e120, below NoNumber, so it must come first. "none" and
    // "" both get NoNumber and may end up in either order.
    TStringList list = listOf({"12", "none", "-5", "x1.5", "", "-1" + std::string(120, '0')});
    list.CustomSort(CompareNumbers);
    const Lines lines = linesOf(list);
    EXPECT_EQ(lines[0], "-1" + std::string(120, '0'));
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 3) == (Lines{"none", ""}) ||
                  Lines(lines.begin() + 1, lines.begin() + 3) == (Lines{"", "none"}),
              true);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{"-5", "x1.5", "12"}));
}

TEST(CompareNumbers, CustomSortCompletesPastADouble) {
    // The 400 nines give +inf, and the minus with 400 eights gives -inf, which sorts even below
    // "none".
    TStringList list =
        listOf({"9" + std::string(400, '9'), "b 2", "-" + std::string(400, '8'), "none", "1"});
    list.CustomSort(CompareNumbers);
    EXPECT_EQ(linesOf(list), (Lines{"-" + std::string(400, '8'), "none", "1", "b 2",
                                    "9" + std::string(400, '9')}));
}

// The result is exactly -1, 0 or 1: "10" and "10.0" have equal keys, and "abc" (NoNumber) is below
// 2.
TEST(CompareNumbers, AnswersOneZeroMinusOne) {
    TStringList list = listOf({"2", "10", "10.0", "abc"});
    EXPECT_EQ(CompareNumbers(list, 0, 1), -1);
    EXPECT_EQ(CompareNumbers(list, 1, 0), 1);
    EXPECT_EQ(CompareNumbers(list, 1, 2), 0);
    EXPECT_EQ(CompareNumbers(list, 3, 0), -1);
}

TEST(SortByNumbers, OrdersAsTheComparerAndCompletesPastADouble) {
    // Each line looks like "n-512,37", whose comma makes the key -512.37. The comparer then checks
    // the order of every neighbouring pair.
    std::mt19937 rng(5);
    TStringList list;
    for (int i = 0; i < 5000; ++i) {
        std::string line = "n";
        line += std::to_string(static_cast<int>(rng() % 2000) - 1000);
        line += ',';
        line += std::to_string(rng() % 100);
        list.Add(line);
    }
    list.Add("huge " + std::string(400, '7'));
    list.Add("tiny -" + std::string(400, '7'));
    list.Add("no digits");
    SortByNumbers(list);
    ASSERT_EQ(list.Count(), 5003);
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LE(CompareNumbers(list, i - 1, i), 0) << "at " << i;
    EXPECT_EQ(list[list.Count() - 1], "huge " + std::string(400, '7'));
    // The "tiny" line has -inf as its key, which is below the NoNumber of "no digits".
    EXPECT_EQ(list[0], "tiny -" + std::string(400, '7')) << "minus infinity, below NoNumber";
    EXPECT_EQ(list[1], "no digits");
}

// The test requires equal keys to keep their former order. Each item carries its former index in
// its object slot and also in its text after a blank. The blank ends the number, so the key is
// only the value after "k".
TEST(SortByNumbers, EqualKeysKeepTheirOrderInListsOfAnySize) {
    for (const size_t count : {size_t{500}, 2 * ParallelFrom}) {
        std::mt19937 rng(41);
        TStringList list;
        for (size_t i = 0; i < count; ++i) {
            // The key is the first number; the item's former place follows after a blank.
            std::string line = "k";
            line += std::to_string(rng() % 300);
            line += ' ';
            line += std::to_string(i);
            list.Add(line);
            list.PutObject(static_cast<int>(i), static_cast<intptr_t>(i));
        }
        SortByNumbers(list);
        ASSERT_EQ(static_cast<size_t>(list.Count()), count);
        for (int i = 1; i < list.Count(); ++i) {
            const int c = CompareNumbers(list, i - 1, i);
            ASSERT_LE(c, 0) << "at " << i;
            if (c == 0) {
                ASSERT_LT(list.Objects(i - 1), list.Objects(i)) << count << " items, at " << i;
            }
            // The index in the text must still match the slot, which shows that slots move
            // together with their strings.
            ASSERT_EQ(list[i].substr(list[i].find(' ') + 1), std::to_string(list.Objects(i)))
                << "the slot travels with its item";
        }
    }
}

// ---- Set operations -----------------------------------------------------------------

enum class Op { And, Or, Xor, AndNot };

// Dispatches to one of the four set operations so that the tests can loop over them.
void run(Op op, const TStringList& a, const TStringList& b, TStringList& r) {
    switch (op) {
    case Op::And:
        return ListsAnd(a, b, r);
    case Op::Or:
        return ListsOr(a, b, r);
    case Op::Xor:
        return ListsXor(a, b, r);
    case Op::AndNot:
        return ListsAndNot(a, b, r);
    }
}

// Holds two unsorted inputs and, for each operation, the expected result in sorted order.
struct SetCase {
    const char* what;
    Lines first, second;
    Lines andResult, orResult, xorResult, andNotResult;
};

TEST(SetOperations, Cases) {
    // The expected results are sorted and free of duplicates, where case is ignored when
    // comparing. Among equal items, the form that comes first in the first list, and then in the
    // second, is the one kept: "Apple" and "apple" against "APPLE" give "Apple".
    const SetCase cases[] = {
        {"empty second list", {"b", "a", "b"}, {}, {}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"both empty", {}, {}, {}, {}, {}, {}},
        {"case variants", {"Apple", "apple"}, {"APPLE"}, {"Apple"}, {"Apple"}, {}, {}},
        {"disjoint with a repeat",
         {"b", "a", "b"},
         {"c"},
         {},
         {"a", "b", "c"},
         {"a", "b", "c"},
         {"a", "b"}},
        {"the first form wins",
         {"x", "Pear"},
         {"pear", "y"},
         {"Pear"},
         {"Pear", "x", "y"},
         {"x", "y"},
         {"x"}},
        {"empty items count", {"", "a"}, {""}, {""}, {"", "a"}, {"a"}, {"a"}},
    };
    for (const SetCase& c : cases) {
        const TStringList a = listOf(c.first), b = listOf(c.second);
        const std::pair<Op, const Lines*> expected[] = {{Op::And, &c.andResult},
                                                        {Op::Or, &c.orResult},
                                                        {Op::Xor, &c.xorResult},
                                                        {Op::AndNot, &c.andNotResult}};
        for (const auto& [op, lines] : expected) {
            // The "stale" item checks that the result is cleared before it is filled.
            TStringList result = listOf({"stale"});
            run(op, a, b, result);
            EXPECT_EQ(linesOf(result), *lines) << c.what << ", operation " << int(op);
            EXPECT_TRUE(result.Sorted());
            for (int i = 0; i < result.Count(); ++i)
                EXPECT_EQ(result.Objects(i), 0);
        }
        EXPECT_EQ(linesOf(a), c.first) << "inputs are only read";
        EXPECT_EQ(linesOf(b), c.second);
    }
}

TEST(SetOperations, SameListAsBothInputs) {
    // "A" comes before "a" in list order, so "A" is the form kept. Passing the same list as both
    // inputs must not change it or its slots.
    TStringList list = listOf({"b", "A", "a", "c"});
    list.PutObject(0, 99);
    TStringList r;
    ListsAnd(list, list, r);
    EXPECT_EQ(linesOf(r), (Lines{"A", "b", "c"}));
    ListsOr(list, list, r);
    EXPECT_EQ(linesOf(r), (Lines{"A", "b", "c"}));
    ListsXor(list, list, r);
    EXPECT_TRUE(linesOf(r).empty());
    ListsAndNot(list, list, r);
    EXPECT_TRUE(linesOf(r).empty());
    EXPECT_EQ(linesOf(list), (Lines{"b", "A", "a", "c"}));
    EXPECT_EQ(list.Objects(0), 99) << "slots of an input stay";
}

// The result is left in sorted mode, so later Adds are put in place and "M" does not appear next
// to "m".
TEST(SetOperations, ResultAcceptsLaterSortedAdds) {
    TStringList r;
    ListsOr(listOf({"m", "c"}), listOf({"x"}), r);
    r.Add("a");
    r.Add("M");
    EXPECT_EQ(linesOf(r), (Lines{"a", "c", "m", "x"}));
}

// The operations as the list's own primitives would carry them out, one sorted-mode add at
// a time: the reference for the one-pass implementation.
void referenceSetOp(Op op, const TStringList& first, const TStringList& second,
                    TStringList& result) {
    // The copies are sorted only to make IndexOf lookups possible; the loops below walk the
    // unsorted originals, so the first form in list order is added first.
    TStringList copyFirst, copySecond;
    copyFirst.Assign(first);
    copyFirst.SetSorted(true);
    copySecond.Assign(second);
    copySecond.SetSorted(true);
    result.Clear();
    // In sorted mode, adding an item equal to one already present leaves the first form in place,
    // which gives the deduplication the operations must match.
    result.SetSorted(true);
    auto in = [](const TStringList& l, const std::string& s) { return l.IndexOf(s) >= 0; };
    for (int i = 0; i < first.Count(); ++i) {
        const bool found = in(copySecond, first[i]);
        // AndNot and Xor both keep the items of the first list that are missing from the second;
        // only Or and Xor go on to the second list.
        if (op == Op::Or || (op == Op::And && found) || (op != Op::And && !found))
            result.Add(first[i]);
    }
    if (op == Op::Or || op == Op::Xor)
        for (int i = 0; i < second.Count(); ++i)
            if (op == Op::Or || !in(copyFirst, second[i]))
                result.Add(second[i]);
}

// Joins one or two words that include case variants, high bytes, an empty word and a blank, so
// that ties between equal items and empty items are common.
std::string randomItem(std::mt19937& rng) {
    static const char* const words[] = {"alpha",    "Alpha", "ALPHA", "beta", "\xE0\xE1",
                                        "\xC0\xC1", "\xE5",  "\xB8",  "",     " ",
                                        "z9",       "Z9",    "a-b",   "ab"};
    std::string s = words[rng() % std::size(words)];
    if (rng() % 2)
        s += words[rng() % std::size(words)];
    return s;
}

// 60 rounds with two lists of 0 to 39 items each, checked for all four operations.
TEST(SetOperations, AgreeWithSortedModeAddingOnRandomLists) {
    std::mt19937 rng(17);
    for (int round = 0; round < 60; ++round) {
        TStringList a, b;
        for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i)
            a.Add(randomItem(rng));
        for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i)
            b.Add(randomItem(rng));
        for (Op op : {Op::And, Op::Or, Op::Xor, Op::AndNot}) {
            TStringList fast, reference;
            run(op, a, b, fast);
            referenceSetOp(op, a, b, reference);
            ASSERT_EQ(linesOf(fast), linesOf(reference)) << "round " << round << " op " << int(op);
        }
    }
}

// The same operations over ordered sets of the comparison: for lists too large to add to a
// sorted list one item at a time.
struct TextLess {
    // Orders strings by AnsiCompareText, so items equal under it count as one set element.
    bool operator()(const std::string& a, const std::string& b) const {
        return AnsiCompareText(a, b) < 0;
    }
};
using TextSet = std::set<std::string, TextLess>;

Lines referenceBySets(Op op, const TStringList& first, const TStringList& second) {
    const Lines a = linesOf(first), b = linesOf(second);
    // Membership tests ignore case in the same way as the set operations do.
    const TextSet inFirst(a.begin(), a.end()), inSecond(b.begin(), b.end());
    TextSet result; // keeps the first of equal items inserted
    for (const std::string& item : a) {
        const bool found = inSecond.count(item) != 0;
        if (op == Op::Or || (op == Op::And && found) || (op != Op::And && !found))
            result.insert(item);
    }
    if (op == Op::Or || op == Op::Xor)
        for (const std::string& item : b)
            if (op == Op::Or || inFirst.count(item) == 0)
                result.insert(item);
    return Lines(result.begin(), result.end());
}

// A large list: few distinct values in many case forms, so that groups of equal items are
// large, and long shared beginnings that take the sort many key bytes deep.
TStringList largeList(std::mt19937& rng, size_t count) {
    TStringList list;
    for (size_t i = 0; i < count; ++i) {
        std::string item = randomItem(rng);
        // About one item in three gets a 50-letter prefix of 'q' or 'Q'.
        if (rng() % 3 == 0)
            item = std::string(50, rng() % 2 ? 'q' : 'Q') + item;
        list.Add(item);
    }
    return list;
}

TEST(SetOperations, LargeListsAgreeWithOrderedSets) {
    std::mt19937 rng(31);
    // The first list is larger than the second, so the two lists differ in size.
    const TStringList a = largeList(rng, ParallelFrom + 7000), b = largeList(rng, ParallelFrom);
    for (Op op : {Op::And, Op::Or, Op::Xor, Op::AndNot}) {
        TStringList result;
        run(op, a, b, result);
        ASSERT_EQ(linesOf(result), referenceBySets(op, a, b)) << "op " << int(op);
    }
}

// ---- Duplicates, reversal, random order ----------------------------------------------

TEST(Duplicates, MarksCountOccurrencesInListOrder) {
    // Each slot counts the item's occurrence among the equal items before it: "a" gets 1, "b" 1,
    // "A" 2 and the last "a" 3.
    TStringList list = listOf({"a", "b", "A", "a"});
    MarkDuplicates(list);
    const intptr_t expected[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Objects(i), expected[i]) << i;
}

TEST(Duplicates, RemovalKeepsFirstOccurrencesInOrder) {
    // Removal keeps the first form in list order: {"", "", "B", "b", ""} becomes {"", "B"}. Every
    // kept item has the mark 1.
    const std::pair<Lines, Lines> cases[] = {
        {{"a", "b", "A", "a"}, {"a", "b"}}, {{"x", "X", "x", "x"}, {"x"}},       {{}, {}},
        {{"c", "b", "a"}, {"c", "b", "a"}}, {{"", "", "B", "b", ""}, {"", "B"}},
    };
    for (const auto& [before, after] : cases) {
        TStringList list = listOf(before);
        RemoveDuplicates(list);
        EXPECT_EQ(linesOf(list), after);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Objects(i), 1);
    }
}

TEST(Duplicates, MarksAgreeWithComparingEarlierItems) {
    std::mt19937 rng(23);
    TStringList list;
    for (int i = 0; i < 400; ++i)
        list.Add(randomItem(rng));
    MarkDuplicates(list);
    for (int i = 0; i < list.Count(); ++i) {
        // Brute force: the mark is one more than the mark of the nearest earlier equal item, or 1
        // if there is none.
        intptr_t mark = 1;
        for (int j = i - 1; j >= 0; --j)
            if (AnsiSameText(list[j], list[i])) {
                mark = list.Objects(j) + 1;
                break;
            }
        ASSERT_EQ(list.Objects(i), mark) << "item " << i;
    }
}

TEST(Duplicates, MarksAndRemovalOfALargeListCountOccurrences) {
    std::mt19937 rng(37);
    TStringList list = largeList(rng, 2 * ParallelFrom);
    const Lines before = linesOf(list);
    // The map counts occurrences in list order; an item whose count is 1 is a first occurrence
    // that removal must keep.
    std::map<std::string, intptr_t, TextLess> seen;
    std::vector<intptr_t> expected;
    Lines firsts;
    for (const std::string& item : before) {
        expected.push_back(++seen[item]);
        if (expected.back() == 1)
            firsts.push_back(item);
    }
    MarkDuplicates(list);
    for (int i = 0; i < list.Count(); ++i)
        ASSERT_EQ(list.Objects(i), expected[static_cast<size_t>(i)]) << "item " << i;
    RemoveDuplicates(list);
    EXPECT_EQ(linesOf(list), firsts);
}

TEST(Reverse, ReversesAndLeavesSortedMode) {
    const std::pair<Lines, Lines> cases[] = {
        {{}, {}}, {{"a"}, {"a"}}, {{"a", "b", "c"}, {"c", "b", "a"}}, {{"a", "b"}, {"b", "a"}}};
    for (const auto& [before, after] : cases) {
        TStringList list = listOf(before);
        list.SetSorted(true);
        // Reversal drops sorted mode even for empty and single-item lists.
        ReverseList(list);
        EXPECT_FALSE(list.Sorted());
        Lines expected = after;
        if (before.size() == 3)
            expected = {"c", "b", "a"};
        EXPECT_EQ(linesOf(list), expected);
    }
    TStringList slots = listOf({"x", "y", "z"});
    // Slot 0 must end up at index 2 together with "x".
    slots.PutObject(0, 5);
    ReverseList(slots);
    EXPECT_EQ(slots.Objects(2), 5) << "slots travel with their items";
}

TEST(Shuffle, EmptyAndSingleLists) {
    TStringList empty;
    empty.SetSorted(true);
    // Even an empty list leaves sorted mode.
    ShuffleList(empty);
    EXPECT_FALSE(empty.Sorted());
    TStringList one = listOf({"only"});
    ShuffleList(one);
    EXPECT_EQ(linesOf(one), (Lines{"only"}));
    // After a shuffle the slot holds the item's random key, which lies in the range 0 to
    // 2147483646.
    EXPECT_GE(one.Objects(0), 0);
    EXPECT_LE(one.Objects(0), 2147483646);
}

TEST(Shuffle, EveryCallDrawsAfresh) {
    TStringList first, second;
    for (int i = 0; i < 1000; ++i) {
        first.Add(std::to_string(i));
        second.Add(std::to_string(i));
    }
    ShuffleList(first);
    ShuffleList(second);
    // Two lists of 1000 items shuffled one after the other should give different orders.
    EXPECT_NE(linesOf(first), linesOf(second)) << "the generator is seeded anew each time";
}

TEST(Shuffle, KeepsEveryItemAndLeavesAscendingKeys) {
    for (const size_t count : {size_t{2000}, 2 * ParallelFrom}) {
        TStringList list;
        for (size_t i = 0; i < count; ++i)
            list.Add(std::to_string(i));
        const Lines before = linesOf(list);
        ShuffleList(list);
        Lines after = linesOf(list);
        EXPECT_NE(after, before);
        // The list must come out in ascending order of the random keys left in the slots.
        for (int i = 1; i < list.Count(); ++i)
            ASSERT_LE(CompareRandomKeys(list, i - 1, i), 0) << count << " items, at " << i;
        // Sorting both copies compares the contents, so a lost or doubled item is caught.
        std::sort(after.begin(), after.end());
        Lines sortedBefore = before;
        std::sort(sortedBefore.begin(), sortedBefore.end());
        EXPECT_EQ(after, sortedBefore);
    }
}

// ---- Any bytes --------------------------------------------------------------------------

TEST(BadInput, AnyBytesInItemsWork) {
    using namespace std::string_literals;
    // The items hold NULs, control bytes and 1 MiB runs.
    TStringList list = listOf({"a\0b"s, "\x01\x02"s, std::string(1 << 20, '\xFF'), "\x98"s, "A\0B"s,
                               ""s, std::string(1 << 20, 'q') + "7"});
    TStringList copy;
    copy.Assign(list);
    copy.Sort();
    EXPECT_EQ(copy.Count(), list.Count());
    SortByNumbers(copy);
    // Only the last item has a digit: 7 after a run of 'q'. It gets the largest key and so must
    // come last.
    EXPECT_EQ(copy[copy.Count() - 1].back(), '7');
    TStringList r;
    // The sorted copy holds the same items as the list, so their symmetric difference is empty.
    ListsXor(list, copy, r);
    EXPECT_EQ(r.Count(), 0);
    RemoveDuplicates(copy);
    int distinct = 0;
    // Brute force count of items with no equal item before them, which must match the count left
    // by RemoveDuplicates.
    for (int i = 0; i < list.Count(); ++i) {
        bool earlier = false;
        for (int j = 0; j < i; ++j)
            earlier = earlier || AnsiSameText(list[j], list[i]);
        distinct += earlier ? 0 : 1;
    }
    EXPECT_EQ(copy.Count(), distinct);
}

} // namespace
