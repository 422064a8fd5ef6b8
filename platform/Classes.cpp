#include "Classes.h"
#include "Memory.h"

#include "Collation.h"
#include "Parallel.h"
#include "SysUtils.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError(Format("List index out of bounds (%d)", index));
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, std::string text) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)].text = std::move(text);
}

intptr_t TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, intptr_t object) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)].object = object;
}

int TStringList::AddObject(std::string text, intptr_t object) {
    if (!sorted_) {
        items_.push_back({std::move(text), object});
        return Count() - 1;
    }
    int index = 0;
    if (Find(text, index))
        return index; // an equal item is present: it stays as it is
    items_.insert(items_.begin() + index, Item{std::move(text), object});
    return index;
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

bool TStringList::Find(std::string_view text, int& index) const {
    const Collation& collation = Collation::Instance();
    bool found = false;
    int l = 0, h = Count() - 1;
    while (l <= h) {
        const int i = l + (h - l) / 2;
        const int c = collation.Compare(items_[static_cast<size_t>(i)].text, text);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                l = i;
            }
        }
    }
    index = l;
    return found;
}

int TStringList::IndexOf(std::string_view text) const {
    if (sorted_) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    const Collation& collation = Collation::Instance();
    for (size_t i = 0; i < items_.size(); ++i)
        if (collation.Compare(items_[i].text, text) == 0)
            return static_cast<int>(i);
    return -1;
}

void TStringList::SetSorted(bool value) {
    if (value == sorted_)
        return;
    if (value)
        Sort();
    sorted_ = value;
}

namespace {
std::string_view itemText(const void* items, size_t i) {
    return (*static_cast<const std::vector<TStringList::Item>*>(items))[i].text;
}

// Sorts items by the comparison with keys made once.
void sortItemsByText(std::vector<TStringList::Item>& items) {
    const SortKeys keys(items.size(), itemText, &items);
    std::vector<uint32_t> order = keys.Order(false).order;
    PermuteItems(items, order);
}
} // namespace

std::vector<TStringList::Item> TakeItems(std::vector<TStringList::Item>& items,
                                         const std::vector<uint32_t>& from) {
    std::vector<TStringList::Item> taken(from.size());
    ForBlocks(from.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            taken[i] = std::move(items[from[i]]);
    });
    return taken;
}

void PermuteItems(std::vector<TStringList::Item>& items, std::vector<uint32_t>& order) {
    if (order.size() >= ParallelFrom) {
        // The cycles of an in-place permutation do not split over cores; a second array does.
        items = TakeItems(items, order);
        return;
    }
    // Cycle by cycle, so that no second item array is needed.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == i)
            continue;
        TStringList::Item held = std::move(items[i]);
        size_t to = i;
        for (;;) {
            const size_t from = order[to];
            order[to] = static_cast<uint32_t>(to);
            if (from == i) {
                items[to] = std::move(held);
                break;
            }
            items[to] = std::move(items[from]);
            to = from;
        }
    }
}

void TStringList::Sort() {
    if (sorted_ || items_.size() < 2)
        return;
    sortItemsByText(items_);
}

void TStringList::CustomSort(TStringListSortCompare compare) {
    if (sorted_ || items_.size() < 2)
        return;
    QuickSort(0, Count() - 1, compare);
}

void TStringList::QuickSort(int l, int r, TStringListSortCompare compare) {
    // Middle pivot, exchanging items with their slots; the smaller side recurses and the
    // larger one loops, so the depth stays logarithmic whatever the input.
    while (l < r) {
        int i = l, j = r, p = l + (r - l) / 2;
        do {
            while (i < r && compare(*this, i, p) < 0)
                ++i;
            while (j > l && compare(*this, j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - l < r - i) {
            if (l < j)
                QuickSort(l, j, compare);
            l = i;
        } else {
            if (i < r)
                QuickSort(i, r, compare);
            r = j;
        }
    }
}

std::string TStringList::Text() const {
    // Blocks of items are measured, then copied to their places, on every core for a large
    // list.
    constexpr size_t Block = 8192;
    std::vector<size_t> at((items_.size() + Block - 1) / Block + 1);
    ForBlocks(
        items_.size(),
        [&](size_t first, size_t last) {
            size_t size = 0;
            for (size_t i = first; i != last; ++i)
                size += items_[i].text.size() + 2;
            at[first / Block + 1] = size;
        },
        Block);
    for (size_t k = 1; k < at.size(); ++k)
        at[k] += at[k - 1];
    std::string text(at.back(), '\0');
    ForBlocks(
        items_.size(),
        [&](size_t first, size_t last) {
            char* out = text.data() + at[first / Block];
            for (size_t i = first; i != last; ++i) {
                const std::string& item = items_[i].text;
                std::memcpy(out, item.data(), item.size());
                out += item.size();
                *out++ = '\r';
                *out++ = '\n';
            }
        },
        Block);
    return text;
}

namespace {
// Calls line(start, end) for each line of [p, end): breaks are CR LF, CR or LF.
template <typename Line> void forEachLine(const char* p, const char* end, const Line& line) {
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        line(start, p);
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
}

// True where a line starts (or the text ends): not inside a CR LF pair.
bool startsLine(std::string_view text, size_t at) {
    return at == 0 || at == text.size() || text[at - 1] == '\n' ||
           (text[at - 1] == '\r' && text[at] != '\n');
}

// Appends the lines of text (which holds no NUL); a break at the very end starts no line.
void AppendLines(std::vector<TStringList::Item>& items, std::string_view text) {
    forEachLine(text.data(), text.data() + text.size(), [&](const char* start, const char* end) {
        items.push_back({std::string(start, end), 0});
    });
}

} // namespace

void TStringList::SetText(std::string_view text) {
    Clear();
    // Nothing after the first NUL byte belongs to the text.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    size_t breaks = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
        ++breaks;
    if (breaks < ParallelFrom) {
        items_.reserve(breaks + 1);
        AppendLines(items_, text);
    } else {
        // Pieces of the text, each from a line start to the next piece's, counted and then
        // cut into items on every core.
        const size_t pieces = 256;
        std::vector<size_t> cut{0}, lines(pieces + 1);
        for (size_t k = 1; k < pieces; ++k) {
            size_t at = std::max(cut.back(), text.size() * k / pieces);
            while (!startsLine(text, at))
                ++at;
            cut.push_back(at);
        }
        cut.push_back(text.size());
        const char* const base = text.data();
        tbb::parallel_for(size_t{0}, pieces, [&](size_t k) {
            size_t n = 0;
            forEachLine(base + cut[k], base + cut[k + 1], [&](const char*, const char*) { ++n; });
            lines[k + 1] = n;
        });
        for (size_t k = 1; k <= pieces; ++k)
            lines[k] += lines[k - 1];
        items_.reserve(lines.back());
        AdviseHugePages(items_.data(), items_.capacity() * sizeof(Item));
        items_.resize(lines.back());
        tbb::parallel_for(size_t{0}, pieces, [&](size_t k) {
            Item* item = items_.data() + lines[k];
            forEachLine(base + cut[k], base + cut[k + 1], [&](const char* start, const char* end) {
                (item++)->text.assign(start, end);
            });
        });
    }
    if (sorted_)
        SortKeepingFirstOfEqual();
}

namespace {

bool IsBreakOrNul(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// The 16 bytes at p as a mask of those that Test picks, one byte at a time.
template <bool (*Test)(char)> int ByteMask(const char* p) {
    int mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= Test(p[i]) ? 1 << i : 0;
    return mask;
}

// True when a byte of text is one that Test picks; Mask is the same test on the 16 bytes at
// p, as a bit mask. Whole blocks at a time: every item of a million-item list is looked at.
template <int (*Mask)(const char*), bool (*Test)(char)> bool AnyByte(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    if (n >= 16) {
        for (; n > 16; p += 16, n -= 16)
            if (Mask(p))
                return true;
        return Mask(p + n - 16) != 0; // the last 16 bytes, overlapping the seen ones
    }
    for (; n > 0; ++p, --n)
        if (Test(*p))
            return true;
    return false;
}

#if defined(__SSE2__)
// The 16 bytes at p as a mask of those that are CR, LF or NUL.
int BreakOrNulMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                      _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return _mm_movemask_epi8(hits);
}
#else
constexpr auto BreakOrNulMask = ByteMask<IsBreakOrNul>;
#endif

// True when the text holds a byte the text form cuts at (CR, LF) or ends at (NUL).
bool HoldsBreakOrNul(std::string_view text) {
    return AnyByte<BreakOrNulMask, IsBreakOrNul>(text);
}

using Item = TStringList::Item;

// count empty items in an array of their own, its memory first written from every core.
std::vector<Item> EmptyItems(size_t count) {
    std::vector<Item> items;
    items.reserve(count);
    FaultInPages(items.data(), count * sizeof(Item));
    items.resize(count);
    return items;
}

// Lowers first to at (the earliest item known to need cutting so far).
void LowerTo(std::atomic<size_t>& first, size_t at) {
    size_t seen = first.load(std::memory_order_relaxed);
    while (at < seen && !first.compare_exchange_weak(seen, at, std::memory_order_relaxed)) {
    }
}

// The index of the first item that holds a CR, an LF or a NUL, or items.size() when none
// does; every item before it is one line of the text form as it stands. Empties the slots of
// those items on the way.
size_t FirstItemToCut(std::vector<Item>& items) {
    std::atomic<size_t> first{items.size()};
    ForBlocks(items.size(), [&](size_t from, size_t to) {
        for (size_t i = from; i != to && i < first.load(std::memory_order_relaxed); ++i) {
            Item& item = items[i];
            if (item.object != 0) // a slot left alone costs no write
                item.object = 0;
            if (HoldsBreakOrNul(item.text)) {
                LowerTo(first, i);
                return;
            }
        }
    });
    return first.load();
}

// Appends the items of source from first on as setting the text form from their text form
// gives them: an item holding line breaks as its lines, nothing from the first NUL on. Takes
// the texts when source is not const.
template <class Items> void AppendTextFormOf(std::vector<Item>& out, Items& source, size_t first) {
    constexpr bool take = !std::is_const_v<Items>;
    for (size_t i = first; i < source.size(); ++i) {
        auto& text = source[i].text;
        if (!HoldsBreakOrNul(text)) {
            if constexpr (take)
                out.push_back({std::move(text), 0});
            else
                out.push_back({text, 0});
            continue;
        }
        const size_t nul = text.find('\0');
        if (nul != std::string::npos) {
            AppendLines(out, std::string_view(text).substr(0, nul)); // the text ends there
            return;
        }
        AppendLines(out, text + "\r\n");
    }
}

// Turns items into what setting the text form from their own text form gives: slots empty,
// items from the first one that holds a CR, LF or NUL cut as the text form cuts them.
void CutAsTextForm(std::vector<Item>& items) {
    const size_t first = FirstItemToCut(items);
    if (first == items.size())
        return;
    std::vector<Item> tail;
    tail.reserve(items.size() - first);
    AppendTextFormOf(tail, items, first);
    items.resize(first);
    items.insert(items.end(), std::make_move_iterator(tail.begin()),
                 std::make_move_iterator(tail.end()));
}

} // namespace

void TStringList::SetTextOf(const TStringList& source) {
    if (&source == this) {
        CutAsTextForm(items_);
        if (sorted_)
            SortKeepingFirstOfEqual();
        return;
    }
    Clear(); // the old items go before the new ones are made
    const std::vector<Item>& from = source.items_;
    // One pass copies the items up to the first one that needs cutting; from there on they
    // are cut one by one. On this thread: the copies then reuse memory that this thread's
    // heap has freed before, such as that of a file just read.
    std::vector<Item> copied = EmptyItems(from.size());
    size_t i = 0;
    for (; i < from.size() && !HoldsBreakOrNul(from[i].text); ++i)
        copied[i].text = from[i].text;
    if (i != from.size()) {
        copied.resize(i);
        AppendTextFormOf(copied, from, i);
    }
    items_ = std::move(copied);
    if (sorted_)
        SortKeepingFirstOfEqual();
}

void TStringList::SetTextOf(TStringList&& source) {
    if (&source != this) {
        Clear();
        items_.swap(source.items_);
    }
    CutAsTextForm(items_);
    if (sorted_)
        SortKeepingFirstOfEqual();
}

void TStringList::ExchangeTextOf(TStringList& other) {
    // Each list's items cut as its text form cuts them, then the item stores change hands.
    CutAsTextForm(items_);
    if (&other != this) {
        CutAsTextForm(other.items_);
        items_.swap(other.items_);
        if (other.sorted_)
            other.SortKeepingFirstOfEqual();
    }
    if (sorted_)
        SortKeepingFirstOfEqual();
}

void TStringList::Assign(const TStringList& source) {
    if (&source == this)
        return;
    items_ = source.items_;
    if (sorted_)
        SortKeepingFirstOfEqual();
}

void TStringList::SortKeepingFirstOfEqual() {
    // What adding the items one by one in sorted mode leaves: the first of each group of
    // equal items, in ascending order; without moving the list once per item.
    const SortKeys keys(items_.size(), itemText, &items_);
    const SortKeys::Ordering sorted = keys.Order(true);
    std::vector<uint32_t> kept;
    kept.reserve(items_.size());
    for (size_t k = 0; k < sorted.order.size(); ++k)
        if (sorted.startsGroup[k])
            kept.push_back(sorted.order[k]);
    items_ = TakeItems(items_, kept);
}

namespace {

// Blanks and control characters: they end an unquoted field and are skipped between fields.
bool IsSeparatorSpace(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= ' ';
}

bool IsCommaSpecial(char c) {
    return IsSeparatorSpace(c) || c == '"' || c == ',';
}

#if defined(__SSE2__)
// IsSeparatorSpace of each of the 16 bytes of v, as all ones or all zeros.
__m128i SeparatorSpaces(__m128i v) {
    // 1..32 is 0..31 after taking one away, where 0 wraps round to 255.
    const __m128i low = _mm_sub_epi8(v, _mm_set1_epi8(1));
    return _mm_cmpeq_epi8(_mm_min_epu8(low, _mm_set1_epi8(31)), low);
}

// The 16 bytes at p as a mask of those that make an item quoted: 1 to 32, '"' and ','.
int CommaSpecialMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
    return _mm_movemask_epi8(_mm_or_si128(SeparatorSpaces(v), marks));
}
#else
constexpr auto CommaSpecialMask = ByteMask<IsCommaSpecial>;
#endif

bool NeedsQuotes(std::string_view item) {
    return AnyByte<CommaSpecialMask, IsCommaSpecial>(item);
}

// How many bytes the item takes in the comma form.
size_t CommaSize(std::string_view item) {
    if (!NeedsQuotes(item))
        return item.size();
    return item.size() + 2 + static_cast<size_t>(std::count(item.begin(), item.end(), '"'));
}

// Writes the item as the comma form has it at out; returns the end of what was written.
char* WriteCommaItem(char* out, std::string_view item) {
    if (!NeedsQuotes(item)) {
        std::memcpy(out, item.data(), item.size());
        return out + item.size();
    }
    *out++ = '"';
    const char* p = item.data();
    const char* const end = p + item.size();
    while (const void* found = std::memchr(p, '"', static_cast<size_t>(end - p))) {
        const char* quote = static_cast<const char*>(found) + 1;
        std::memcpy(out, p, static_cast<size_t>(quote - p));
        out += quote - p;
        *out++ = '"';
        p = quote;
    }
    std::memcpy(out, p, static_cast<size_t>(end - p));
    out += end - p;
    *out++ = '"';
    return out;
}

} // namespace

std::string TStringList::CommaText() const {
    if (items_.size() == 1 && items_.front().text.empty())
        return "\"\"";
    // As for Text: blocks measured, then written at their places, on every core for a large
    // list. A comma goes before every item but the first.
    constexpr size_t Block = 8192;
    std::vector<size_t> at((items_.size() + Block - 1) / Block + 1);
    ForBlocks(
        items_.size(),
        [&](size_t first, size_t last) {
            size_t size = last - first;
            for (size_t i = first; i != last; ++i)
                size += CommaSize(items_[i].text);
            at[first / Block + 1] = size;
        },
        Block);
    for (size_t k = 1; k < at.size(); ++k)
        at[k] += at[k - 1];
    std::string text(at.back() == 0 ? 0 : at.back() - 1, '\0');
    ForBlocks(
        items_.size(),
        [&](size_t first, size_t last) {
            char* out = text.data() + at[first / Block] - (first == 0 ? 0 : 1);
            for (size_t i = first; i != last; ++i) {
                if (i > 0)
                    *out++ = ',';
                out = WriteCommaItem(out, items_[i].text);
            }
        },
        Block);
    return text;
}

namespace {

// Where a field of the comma form lies in the text; doubled quotation marks in it stand for one.
struct CommaField {
    size_t start;
    size_t size : 63;
    size_t doubled : 1;
};

// The bytes of a field, its doubled quotation marks read as one.
void AssignField(std::string& out, const char* p, const CommaField& field) {
    const char* begin = p + field.start;
    const char* const end = begin + field.size;
    if (!field.doubled) {
        out.assign(begin, end);
        return;
    }
    out.clear();
    while (const void* found = std::memchr(begin, '"', static_cast<size_t>(end - begin))) {
        const char* quote = static_cast<const char*>(found) + 1;
        out.append(begin, quote);
        begin = quote + 1; // past the second of the pair
    }
    out.append(begin, end);
}

// The end of an unquoted field that starts at p: the next comma or byte 1 to 32, or end.
const char* UnquotedFieldEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop =
            _mm_or_si128(SeparatorSpaces(v), _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
        if (const int mask = _mm_movemask_epi8(stop))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p != ',' && !IsSeparatorSpace(*p))
        ++p;
    return p;
}

} // namespace

void TStringList::SetCommaText(std::string_view text) {
    Clear();
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    const char* const base = text.data();
    const char* p = base;
    const char* const end = p + text.size();
    auto skipSpaces = [&] {
        while (p < end && IsSeparatorSpace(*p))
            ++p;
    };
    auto nextQuote = [&] {
        return static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
    };
    auto at = [&](const char* from, const char* to, bool doubled) {
        return CommaField{static_cast<size_t>(from - base), static_cast<size_t>(to - from),
                          doubled};
    };

    // One pass over the text finds where the fields lie; then the items are made at their
    // places, on every core for a long text, in an array of the right size.
    std::vector<CommaField> fields;
    skipSpaces();
    while (p < end) {
        if (*p == '"') {
            // Up to the next quotation mark that is not doubled, or the end of the text.
            const char* const start = ++p;
            const char* quote = nextQuote();
            bool doubled = false;
            while (quote && quote + 1 < end && quote[1] == '"') {
                doubled = true;
                p = quote + 2;
                quote = nextQuote();
            }
            fields.push_back(at(start, quote ? quote : end, doubled));
            p = quote ? quote + 1 : end;
        } else {
            const char* const start = p;
            p = UnquotedFieldEnd(p, end);
            fields.push_back(at(start, p, false));
        }
        skipSpaces();
        if (p < end && *p == ',') {
            if (p + 1 == end)
                fields.push_back(at(end, end, false));
            ++p;
            skipSpaces();
        }
    }
    items_ = EmptyItems(fields.size());
    ForBlocks(fields.size(), [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            AssignField(items_[i].text, base, fields[i]);
    });
    if (sorted_)
        SortKeepingFirstOfEqual();
}
