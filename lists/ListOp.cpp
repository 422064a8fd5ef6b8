#include "ListOp.h"

#include "Collation.h"
#include "Parallel.h"
#include "Random.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The largest value of the 80-bit extended format in decimal: a number text whose
// digits, read as one whole number, exceed it has no key.
const std::string& extendedMaxDigits() {
    static const std::string digits = [] {
        // 1.18973149535723176502e4932 has 4933 digits; long double is that format here.
        static_assert(std::numeric_limits<long double>::max_exponent10 == 4932);
        char buffer[5000];
        std::snprintf(buffer, sizeof buffer, "%.0Lf", LDBL_MAX);
        return std::string(buffer);
    }();
    return digits;
}

bool exceedsExtended(std::string_view numberText) {
    // The digits without sign and point, leading zeros dropped.
    std::string digits;
    for (char c : numberText)
        if (isDigit(c) && !(digits.empty() && c == '0'))
            digits += c;
    const std::string& max = extendedMaxDigits();
    if (digits.size() != max.size())
        return digits.size() > max.size();
    return digits > max;
}

double convert(std::string_view numberText, bool negative) {
    // The fast common case: few digits cannot reach either limit.
    if (numberText.size() > 300 && exceedsExtended(numberText))
        return NoNumber;
    double value = 0;
    const std::from_chars_result read =
        std::from_chars(numberText.data(), numberText.data() + numberText.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond a Double: an integer part of more than 308 digits is infinite, a tiny
        // fraction is zero. A key is never an error, so a sort always completes.
        const size_t point = numberText.find('.');
        const std::string_view whole = numberText.substr(0, point);
        const bool large = whole.find_first_of("123456789") != std::string_view::npos;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            value = -value;
    }
    return value;
}

enum class SetOp { And, Or, Xor, AndNot };

using Items = std::vector<TStringList::Item>;

// The items of one list, or of two lists one after the other, as texts to key.
struct TwoLists {
    const Items& a;
    const Items& b;

    static std::string_view Text(const void* c, size_t i) {
        const auto& t = *static_cast<const TwoLists*>(c);
        return i < t.a.size() ? t.a[i].text : t.b[i - t.a.size()].text;
    }
};

// Every set operation in one pass over the sorted keys of both lists. Each group of
// equal items yields at most its earliest member (the first list's before the
// second's), which is the item that sorted-mode adding in the order of the passes
// would keep; groups come out in ascending order.
void combine(const TStrings& first, const TStrings& second, TStringList& result, SetOp op) {
    const Items& a = first.ItemsRef();
    const Items& b = second.ItemsRef();
    const size_t n = a.size();
    const TwoLists both{a, b};
    SortKeys::Ordering sorted;
    {
        const SortKeys keys(n + b.size(), &TwoLists::Text, &both);
        sorted = keys.Order(true);
    }
    const std::vector<uint32_t>& order = sorted.order;

    std::vector<uint32_t> taken;
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && !sorted.startsGroup[j])
            ++j;
        const uint32_t head = order[i];
        const bool inFirst = head < n;
        const bool inSecond = order[j - 1] >= n;
        bool take = false;
        switch (op) {
        case SetOp::And:
            take = inFirst && inSecond;
            break;
        case SetOp::Or:
            take = true;
            break;
        case SetOp::Xor:
            take = inFirst != inSecond;
            break;
        case SetOp::AndNot:
            take = inFirst && !inSecond;
            break;
        }
        if (take)
            taken.push_back(head);
        i = j;
    }
    sorted = {};
    Items out(taken.size());
    ForBlocks(taken.size(), [&](size_t first, size_t last) {
        for (size_t k = first; k != last; ++k)
            out[k].text = TwoLists::Text(&both, taken[k]);
    });
    result.Clear();
    result.SetSorted(false);
    result.ItemsRef() = std::move(out);
    result.MarkSortedUnique();
}

} // namespace

double ExtractNumber(std::string_view s) {
    size_t p = 0;
    while (p < s.size() && !isDigit(s[p]))
        ++p;
    if (p == s.size())
        return NoNumber;
    const bool negative = p > 0 && s[p - 1] == '-';
    std::string number;
    if (negative)
        number += '-';
    size_t separator = std::string::npos;
    for (size_t i = p; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            number += c;
        } else if ((c == ',' || c == '.') && isDigit(s[i - 1])) {
            separator = number.size(); // only the last separator of a run counts
        } else {
            break;
        }
    }
    if (separator != std::string::npos)
        number.insert(separator, 1, '.');
    return convert(number, negative);
}

void ListsAnd(const TStrings& first, const TStrings& second, TStringList& result) {
    combine(first, second, result, SetOp::And);
}
void ListsOr(const TStrings& first, const TStrings& second, TStringList& result) {
    combine(first, second, result, SetOp::Or);
}
void ListsXor(const TStrings& first, const TStrings& second, TStringList& result) {
    combine(first, second, result, SetOp::Xor);
}
void ListsAndNot(const TStrings& first, const TStrings& second, TStringList& result) {
    combine(first, second, result, SetOp::AndNot);
}

void MarkDuplicates(TStrings& list) {
    // Equal items share a key; numbering each group in list order gives every item the
    // mark that comparing it with the earlier items, nearest first, would give.
    Items& items = list.ItemsRef();
    const Items none;
    const TwoLists one{items, none};
    SortKeys::Ordering sorted;
    {
        const SortKeys keys(items.size(), &TwoLists::Text, &one);
        sorted = keys.Order(true);
    }
    // Each block of the ordering starts with the mark its first group had reached there.
    const size_t count = sorted.order.size();
    constexpr size_t Block = 8192;
    std::vector<intptr_t> carried((count + Block - 1) / Block + 1);
    for (size_t b = 0, k = 0; k < count; ++b) {
        intptr_t mark = carried[b];
        for (const size_t end = std::min(count, k + Block); k != end; ++k)
            mark = sorted.startsGroup[k] ? 1 : mark + 1;
        carried[b + 1] = mark;
    }
    ForBlocks(
        count,
        [&](size_t first, size_t last) {
            intptr_t mark = carried[first / Block];
            for (size_t k = first; k != last; ++k) {
                mark = sorted.startsGroup[k] ? 1 : mark + 1;
                items[sorted.order[k]].object = mark;
            }
        },
        Block);
}

void RemoveDuplicates(TStrings& list) {
    MarkDuplicates(list);
    auto& items = list.ItemsRef();
    std::vector<uint32_t> kept;
    kept.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].object == 1)
            kept.push_back(static_cast<uint32_t>(i));
    if (kept.size() != items.size())
        items = TakeItems(items, kept);
}

void ReverseList(TStringList& list) {
    list.SetSorted(false);
    auto& items = list.ItemsRef();
    std::reverse(items.begin(), items.end());
}

int CompareNumbers(TStringList& list, int index1, int index2) {
    const double k1 = ExtractNumber(list.Strings(index1));
    const double k2 = ExtractNumber(list.Strings(index2));
    return k1 > k2 ? 1 : (k1 == k2 ? 0 : -1);
}

int CompareRandomKeys(TStringList& list, int index1, int index2) {
    return static_cast<int>(static_cast<int32_t>(list.Objects(index1)) -
                            static_cast<int32_t>(list.Objects(index2)));
}

namespace {
// Sorts the items by a key computed once per item; items with equal keys keep their order,
// so that the result does not depend on how the work was split.
template <typename Key, typename KeyOf> void sortByKey(TStringList& list, KeyOf keyOf) {
    if (list.Sorted() || list.Count() < 2)
        return;
    auto& items = list.ItemsRef();
    std::vector<std::pair<Key, uint32_t>> keyed(items.size());
    ForBlocks(items.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            keyed[i] = {keyOf(items[i]), static_cast<uint32_t>(i)};
    });
    SortRange(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        return x.first < y.first || (!(y.first < x.first) && x.second < y.second);
    });
    std::vector<uint32_t> order(items.size());
    ForBlocks(items.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            order[i] = keyed[i].second;
    });
    keyed = {};
    PermuteItems(items, order);
}
} // namespace

void SortByNumbers(TStringList& list) {
    sortByKey<double>(list, [](const TStringList::Item& item) { return ExtractNumber(item.text); });
}

void ShuffleList(TStringList& list) {
    list.SetSorted(false);
    Randomize();
    auto& items = list.ItemsRef();
    const std::vector<int32_t> keys = RandomDraws(2147483647, items.size());
    ForBlocks(items.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            items[i].object = keys[i];
    });
    sortByKey<int32_t>(
        list, [](const TStringList::Item& item) { return static_cast<int32_t>(item.object); });
}
