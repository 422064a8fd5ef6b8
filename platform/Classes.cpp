#include "Classes.h"
#include "Memory.h"

#include "Collation.h"
#include "Parallel.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <utility>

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

template <class Items> void TStringList::SetTextOfItems(Items& source) {
    constexpr bool take = !std::is_const_v<Items>;
    std::vector<Item> lines;
    lines.reserve(source.size());
    for (auto& item : source) {
        const std::string& text = item.text;
        // Most items are one line of their own; the others are cut as the text form cuts them.
        const size_t odd = text.find_first_of(std::string_view("\r\n\0", 3));
        if (odd == std::string::npos) {
            if constexpr (take)
                lines.push_back({std::move(item.text), 0});
            else
                lines.push_back({text, 0});
            continue;
        }
        const size_t nul = text.find('\0', odd);
        if (nul != std::string::npos) {
            AppendLines(lines, std::string_view(text).substr(0, nul)); // the text ends there
            break;
        }
        AppendLines(lines, text + "\r\n");
    }
    items_ = std::move(lines);
    if (sorted_)
        SortKeepingFirstOfEqual();
}

void TStringList::SetTextOf(const TStringList& source) {
    if (&source != this)
        Clear(); // the old items go before the new ones are made
    SetTextOfItems(source.items_);
}

void TStringList::SetTextOf(TStringList&& source) {
    if (&source == this) {
        SetTextOfItems(std::as_const(items_));
        return;
    }
    Clear();
    SetTextOfItems(source.items_);
    source.Clear();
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

bool NeedsQuotes(std::string_view item) {
    for (const char c : item)
        if (IsSeparatorSpace(c) || c == '"' || c == ',')
            return true;
    return false;
}

} // namespace

std::string TStringList::CommaText() const {
    if (items_.size() == 1 && items_.front().text.empty())
        return "\"\"";
    size_t size = 0;
    for (const Item& item : items_)
        size += item.text.size() + 3;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < items_.size(); ++i) {
        const std::string& item = items_[i].text;
        if (i > 0)
            text += ',';
        if (!NeedsQuotes(item)) {
            text += item;
            continue;
        }
        text += '"';
        for (const char c : item) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

void TStringList::SetCommaText(std::string_view text) {
    Clear();
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    const char* p = text.data();
    const char* const end = p + text.size();
    auto skipSpaces = [&] {
        while (p < end && IsSeparatorSpace(*p))
            ++p;
    };

    skipSpaces();
    while (p < end) {
        std::string field;
        if (*p == '"') {
            // Up to the next quotation mark that is not doubled, or the end of the text.
            for (++p; p < end; ++p) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        ++p;
                    } else {
                        ++p;
                        break;
                    }
                }
                field += *p;
            }
        } else {
            const char* start = p;
            while (p < end && *p != ',' && !IsSeparatorSpace(*p))
                ++p;
            field.assign(start, p);
        }
        items_.push_back({std::move(field), 0});
        skipSpaces();
        if (p < end && *p == ',') {
            if (p + 1 == end)
                items_.push_back({std::string(), 0});
            ++p;
            skipSpaces();
        }
    }
    if (sorted_)
        SortKeepingFirstOfEqual();
}
