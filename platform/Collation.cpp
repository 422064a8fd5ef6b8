#include "Collation.h"

#include "CodePages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uloc.h>
#include <unicode/uset.h>

struct CollationHolder {
    std::unique_ptr<Collation> instance;
    std::string locale;
    bool localeSet = false;

    static CollationHolder& Get() {
        static CollationHolder holder;
        return holder;
    }
};

namespace {

// The user's collation locale in ICU's form; "" (the root collation) under C or POSIX,
// whose ICU tailoring would keep "a" and "A" apart even at secondary strength.
std::string userLocale() {
    const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    std::string value;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        if (v && *v) {
            value = v;
            break;
        }
    }
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return "";
    return value;
}

// Converts ANSI bytes to UTF-16 through the table, into buf when it is large enough.
struct Utf16 {
    char16_t small[256];
    std::u16string large;
    const char16_t* data = nullptr;
    int32_t size = 0;

    Utf16(std::string_view s, const char16_t* table) {
        char16_t* out = small;
        if (s.size() > std::size(small)) {
            large.resize(s.size());
            out = large.data();
        }
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = table[p[i]];
        data = out;
        size = static_cast<int32_t>(s.size());
    }
};

} // namespace

Collation::Collation(std::string locale) : locale_(std::move(locale)) {
    UErrorCode err = U_ZERO_ERROR;
    collator_ = ucol_open(locale_.c_str(), &err);
    if (U_FAILURE(err)) {
        err = U_ZERO_ERROR;
        locale_.clear();
        collator_ = ucol_open("", &err);
    }
    ucol_setStrength(collator_, UCOL_SECONDARY);
    const CodePages& pages = CodePages::Current();
    for (int b = 0; b < 256; ++b) {
        const char16_t c = pages.AnsiToUnicode(static_cast<unsigned char>(b));
        // A byte the code page leaves undefined still sorts as something distinct.
        table_[b] = c == u'\uFFFD' ? static_cast<char16_t>(0xE000 + b) : c;
    }
    BuildFastPath();
}

Collation::~Collation() {
    ucol_close(collator_);
}

const Collation& Collation::Instance() {
    CollationHolder& h = CollationHolder::Get();
    if (!h.instance)
        h.instance.reset(new Collation(h.localeSet ? h.locale : userLocale()));
    return *h.instance;
}

void Collation::Reset() {
    CollationHolder::Get().instance.reset();
}

void Collation::SetLocale(std::string_view locale) {
    CollationHolder& h = CollationHolder::Get();
    h.locale = std::string(locale);
    h.localeSet = !locale.empty();
    h.instance.reset();
}

// Walks the weights of one level of a text through the rank tables, unit by unit.
struct WeightStream {
    using Tables = Collation::FastTables;
    const unsigned char* p;
    const unsigned char* end;
    const Tables& tables;
    const bool primary;
    const uint8_t* cur = nullptr;
    int left = 0;

    WeightStream(std::string_view s, const Tables& t, bool primaryLevel)
        : p(reinterpret_cast<const unsigned char*>(s.data())), end(p + s.size()), tables(t),
          primary(primaryLevel) {}

    const Collation::Weights& NextUnit() {
        const unsigned char b = *p++;
        if (tables.startsPair[b] && p != end)
            for (const Collation::Pair& pair : tables.pairs[b])
                if (pair.second == *p) {
                    ++p;
                    return pair.weights;
                }
        return tables.byte[b];
    }

    // The next rank, or 0 at the end of the text.
    uint8_t Next() {
        while (left == 0) {
            if (p == end)
                return 0;
            const Collation::Weights& w = NextUnit();
            cur = primary ? w.primary : w.secondary;
            left = primary ? w.primaryLength : w.secondaryLength;
        }
        --left;
        return *cur++;
    }
};

namespace {

int compareStreams(WeightStream a, WeightStream b) {
    for (;;) {
        const uint8_t x = a.Next(), y = b.Next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

} // namespace

namespace {

struct Element {
    uint32_t primary;
    uint32_t secondary;
};

// The collation elements of a short text as full (primary, secondary) weights.
bool elementsOf(UCollator* collator, const UChar* text, int32_t length, std::vector<Element>& out) {
    UErrorCode err = U_ZERO_ERROR;
    UCollationElements* it = ucol_openElements(collator, text, length, &err);
    if (U_FAILURE(err))
        return false;
    for (int32_t ce; (ce = ucol_next(it, &err)) != UCOL_NULLORDER && U_SUCCESS(err);) {
        const uint32_t v = static_cast<uint32_t>(ce);
        if ((v & 0xC0) == 0xC0 && !out.empty()) {
            // A continuation carries the low halves of the previous element's weights.
            out.back().primary |= v >> 16;
            out.back().secondary |= (v >> 8) & 0xFF;
            continue;
        }
        out.push_back({v & 0xFFFF0000u, (v >> 8 & 0xFF) << 8});
    }
    ucol_closeElements(it);
    return U_SUCCESS(err) && out.size() <= 4;
}

} // namespace

void Collation::BuildFastPath() {
    fast_.usable = false;
    UErrorCode err = U_ZERO_ERROR;
    // Options under which a text's weights are no longer its units' weights in order.
    if (ucol_getAttribute(collator_, UCOL_FRENCH_COLLATION, &err) != UCOL_OFF ||
        ucol_getAttribute(collator_, UCOL_ALTERNATE_HANDLING, &err) != UCOL_NON_IGNORABLE ||
        ucol_getAttribute(collator_, UCOL_CASE_LEVEL, &err) != UCOL_OFF ||
        ucol_getAttribute(collator_, UCOL_NUMERIC_COLLATION, &err) != UCOL_OFF ||
        ucol_getAttribute(collator_, UCOL_NORMALIZATION_MODE, &err) != UCOL_OFF || U_FAILURE(err))
        return;

    // The units: every byte, and every contraction of two bytes of the code page. A longer
    // contraction made only of such characters is beyond the tables.
    std::vector<std::u16string> units;
    for (int b = 0; b < 256; ++b)
        units.emplace_back(1, table_[b]);
    std::map<char16_t, unsigned char> byteOf;
    for (int b = 255; b >= 0; --b)
        byteOf[table_[b]] = static_cast<unsigned char>(b);
    USet* contractions = uset_openEmpty();
    err = U_ZERO_ERROR;
    ucol_getContractionsAndExpansions(collator_, contractions, nullptr, true, &err);
    bool tooLong = U_FAILURE(err);
    UChar buffer[64];
    for (int32_t i = 0, n = uset_getItemCount(contractions); !tooLong && i < n; ++i) {
        UChar32 first, last;
        err = U_ZERO_ERROR;
        const int32_t len = uset_getItem(contractions, i, &first, &last, buffer, 64, &err);
        if (len <= 0 || U_FAILURE(err))
            continue; // ranges of single code points are no contractions
        if (!std::all_of(buffer, buffer + len, [&](UChar c) { return byteOf.count(c) != 0; }))
            continue; // needs a character no byte stands for
        if (len == 2)
            units.emplace_back(reinterpret_cast<const char16_t*>(buffer), 2);
        else
            tooLong = true;
    }
    uset_close(contractions);
    if (tooLong)
        return;

    std::vector<std::vector<Element>> elements(units.size());
    for (size_t u = 0; u < units.size(); ++u)
        if (!elementsOf(collator_, reinterpret_cast<const UChar*>(units[u].data()),
                        static_cast<int32_t>(units[u].size()), elements[u]))
            return;

    // Script reordering moves whole groups of primary lead bytes; order the lead bytes by
    // comparing characters whose first element carries each of them.
    std::map<uint32_t, int> leadRepresentative;
    for (int b = 0; b < 256; ++b)
        if (!elements[b].empty() && elements[b][0].primary != 0)
            leadRepresentative.emplace(elements[b][0].primary >> 24, b);
    std::vector<std::pair<uint32_t, int>> leads(leadRepresentative.begin(),
                                                leadRepresentative.end());
    std::sort(leads.begin(), leads.end(), [&](const auto& x, const auto& y) {
        const UChar cx = table_[x.second], cy = table_[y.second];
        return ucol_strcoll(collator_, &cx, 1, &cy, 1) == UCOL_LESS;
    });
    std::map<uint32_t, uint64_t> leadOrder;
    for (size_t i = 0; i < leads.size(); ++i)
        leadOrder[leads[i].first] = i;

    std::vector<uint64_t> primaries;
    std::vector<uint32_t> secondaries;
    for (const auto& list : elements) {
        for (const Element& e : list) {
            if (e.primary) {
                const auto lead = leadOrder.find(e.primary >> 24);
                if (lead == leadOrder.end())
                    return; // a lead byte never met first: its place is unknown
                primaries.push_back(lead->second << 32 | (e.primary & 0xFFFFFF));
            }
            if (e.secondary)
                secondaries.push_back(e.secondary);
        }
    }
    std::sort(primaries.begin(), primaries.end());
    primaries.erase(std::unique(primaries.begin(), primaries.end()), primaries.end());
    std::sort(secondaries.begin(), secondaries.end());
    secondaries.erase(std::unique(secondaries.begin(), secondaries.end()), secondaries.end());
    if (primaries.size() > 254 || secondaries.size() > 254)
        return;

    auto weightsOf = [&](const std::vector<Element>& list) {
        Weights w;
        for (const Element& e : list) {
            if (e.primary) {
                const uint64_t key = leadOrder[e.primary >> 24] << 32 | (e.primary & 0xFFFFFF);
                const auto rank =
                    std::lower_bound(primaries.begin(), primaries.end(), key) - primaries.begin();
                w.primary[w.primaryLength++] = static_cast<uint8_t>(rank + 2);
            }
            if (e.secondary) {
                const auto rank =
                    std::lower_bound(secondaries.begin(), secondaries.end(), e.secondary) -
                    secondaries.begin();
                w.secondary[w.secondaryLength++] = static_cast<uint8_t>(rank + 2);
            }
        }
        return w;
    };
    for (int b = 0; b < 256; ++b) {
        fast_.byte[b] = weightsOf(elements[b]);
        fast_.startsPair[b] = false;
        fast_.pairs[b].clear();
    }
    for (size_t u = 256; u < units.size(); ++u) {
        const unsigned char first = byteOf[units[u][0]], second = byteOf[units[u][1]];
        fast_.startsPair[first] = true;
        fast_.pairs[first].push_back({second, weightsOf(elements[u])});
    }
    fast_.usable = true;
    fast_.usable = VerifyFastPath();
}

bool Collation::VerifyFastPath() const {
    // Every single byte against every other, then random texts: the tables must order
    // them exactly as ICU does, or they are not used.
    auto agrees = [&](std::string_view a, std::string_view b) {
        return Compare(a, b) == CompareIcu(a, b);
    };
    for (int x = 0; x < 256; ++x) {
        const char cx = static_cast<char>(x);
        for (int y = x; y < 256; ++y) {
            const char cy = static_cast<char>(y);
            if (!agrees({&cx, 1}, {&cy, 1}))
                return false;
        }
    }
    std::mt19937 rng(12345);
    std::string texts[64];
    for (int round = 0; round < 40; ++round) {
        for (std::string& t : texts) {
            t.resize(rng() % 6);
            for (char& c : t)
                c = static_cast<char>(rng() % 3 == 0 ? rng() % 256 : "aAeElL1 -.,"[rng() % 11]);
        }
        for (int i = 0; i + 1 < 64; ++i)
            if (!agrees(texts[i], texts[i + 1]) || !agrees(texts[i] + texts[i + 1], texts[i]))
                return false;
    }
    return true;
}

size_t Collation::PrimaryWeights(std::string_view s, size_t skip, uint8_t* out, size_t max) const {
    WeightStream stream(s, fast_, true);
    for (; skip > 0; --skip)
        if (stream.Next() == 0)
            return 0;
    size_t n = 0;
    for (uint8_t rank; n < max && (rank = stream.Next()) != 0;)
        out[n++] = rank;
    return n;
}

int Collation::CompareSecondary(std::string_view a, std::string_view b) const {
    if (a == b)
        return 0; // duplicates are common in lists
    return compareStreams(WeightStream(a, fast_, false), WeightStream(b, fast_, false));
}

int Collation::Compare(std::string_view a, std::string_view b) const {
    if (fast_.usable) {
        if (a == b)
            return 0;
        const int c = compareStreams(WeightStream(a, fast_, true), WeightStream(b, fast_, true));
        return c != 0 ? c : CompareSecondary(a, b);
    }
    return CompareIcu(a, b);
}

int Collation::CompareIcu(std::string_view a, std::string_view b) const {
    const Utf16 ua(a, table_), ub(b, table_);
    return static_cast<int>(ucol_strcoll(collator_, ua.data, ua.size, ub.data, ub.size));
}

void Collation::AppendKey(std::string_view s, std::string& out) const {
    // The ICU key, on every path: callers may keep it or compare it with ICU's own.
    const Utf16 u(s, table_);
    const size_t start = out.size();
    // A secondary-strength key rarely exceeds two bytes a character plus a few.
    size_t room = 2 * s.size() + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t need = ucol_getSortKey(collator_, u.data, u.size,
                                             reinterpret_cast<uint8_t*>(out.data() + start),
                                             static_cast<int32_t>(room));
        if (static_cast<size_t>(need) <= room) {
            out.resize(start + static_cast<size_t>(need));
            return;
        }
        room = static_cast<size_t>(need);
    }
}

SortKeys::SortKeys(size_t count, TextOf textOf, const void* context)
    : count_(count), textOf_(textOf), context_(context) {
    if (fromTexts_)
        return;
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
        bytes += Text(i).size() + 1;
    offset_.reserve(count + 1);
    arena_.reserve(2 * bytes + 16 * count);
    for (size_t i = 0; i < count; ++i) {
        collation_.AppendKey(Text(i), arena_);
        offset_.push_back(arena_.size());
    }
}

int SortKeys::Compare(size_t i, size_t j) const {
    if (fromTexts_)
        return collation_.Compare(Text(i), Text(j));
    const std::string_view a = Key(i), b = Key(j);
    // Keys end in their only NUL byte, so comparing the common length decides.
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A text's number with 24 bytes of its key from some position on, big-endian, zero past the
// key's end: most texts are told apart by comparing records alone, without going back to
// the texts or the arena.
struct KeyRecord {
    uint64_t chunk[3];
    uint32_t index;

    bool SameChunks(const KeyRecord& o) const {
        return chunk[0] == o.chunk[0] && chunk[1] == o.chunk[1] && chunk[2] == o.chunk[2];
    }
    bool Less(const KeyRecord& o) const {
        for (int k = 0; k < 3; ++k)
            if (chunk[k] != o.chunk[k])
                return chunk[k] < o.chunk[k];
        return index < o.index;
    }
    bool KeyEnded() const { return (chunk[2] & 0xFF) == 0; }
};

void SortKeys::LoadChunks(KeyRecord& r, size_t at) const {
    uint8_t weights[24];
    std::string_view key;
    if (fromTexts_) {
        const size_t n = collation_.PrimaryWeights(Text(r.index), at, weights, 24);
        key = std::string_view(reinterpret_cast<const char*>(weights), n);
        at = 0;
    } else {
        key = Key(r.index);
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(key.data());
    for (int k = 0; k < 3; ++k) {
        uint64_t v = 0;
        for (size_t b = at + 8 * static_cast<size_t>(k), e = b + 8; b < e; ++b)
            v = (v << 8) | (b < key.size() ? p[b] : 0);
        r.chunk[k] = v;
    }
}

// Sorts the records 24 key bytes at a time: each run of records that agree on them and whose
// keys go on is sorted again by the next 24 bytes. Small runs are finished by comparing texts;
// the work list keeps the stack flat however long the keys are. Where startsGroup is given,
// it marks each position whose text differs from the one before it.
void SortKeys::SortRecords(std::vector<KeyRecord>& records, uint8_t* startsGroup) const {
    struct Run {
        size_t first, last, depth;
    };
    auto mark = [&](size_t at, bool differs) {
        if (startsGroup)
            startsGroup[at] = differs ? 1 : 0;
    };
    std::vector<Run> work{{0, records.size(), 0}};
    if (!records.empty())
        mark(0, true);
    while (!work.empty()) {
        const Run r = work.back();
        work.pop_back();
        KeyRecord* const base = records.data();
        std::sort(base + r.first, base + r.last,
                  [](const KeyRecord& x, const KeyRecord& y) { return x.Less(y); });
        for (size_t run = r.first; run != r.last;) {
            size_t end = run + 1;
            while (end != r.last && base[end].SameChunks(base[run]))
                ++end;
            if (run != r.first)
                mark(run, true);
            if (end - run > 1) {
                if (end - run == 2) {
                    // The commonest run, a pair: one comparison orders and marks it.
                    const int c = Compare(base[run].index, base[run + 1].index);
                    if (c > 0)
                        std::swap(base[run], base[run + 1]);
                    mark(run + 1, c != 0);
                } else if (end - run <= 16) {
                    // A small run is finished by comparing whole texts.
                    std::sort(base + run, base + end, [&](const KeyRecord& x, const KeyRecord& y) {
                        const int c = Compare(x.index, y.index);
                        return c != 0 ? c < 0 : x.index < y.index;
                    });
                    for (size_t k = run + 1; k < end; ++k)
                        mark(k, Compare(base[k - 1].index, base[k].index) != 0);
                } else if (!base[run].KeyEnded()) {
                    // The keys go on. A large run reads its next bytes in the order the
                    // texts were numbered, which is the order they lie in memory.
                    if (end - run > 1024)
                        std::sort(base + run, base + end,
                                  [](const KeyRecord& x, const KeyRecord& y) {
                                      return x.index < y.index;
                                  });
                    for (size_t k = run; k != end; ++k)
                        LoadChunks(base[k], r.depth + 24);
                    work.push_back({run, end, r.depth + 24});
                } else if (fromTexts_) {
                    // Equal primary weights: the secondary level decides, then the number.
                    std::sort(base + run, base + end, [&](const KeyRecord& x, const KeyRecord& y) {
                        const int c = collation_.CompareSecondary(Text(x.index), Text(y.index));
                        return c != 0 ? c < 0 : x.index < y.index;
                    });
                    for (size_t k = run + 1; k < end; ++k)
                        mark(k, collation_.CompareSecondary(Text(base[k - 1].index),
                                                            Text(base[k].index)) != 0);
                } else {
                    for (size_t k = run + 1; k < end; ++k)
                        mark(k, false);
                }
            }
            run = end;
        }
    }
}

SortKeys::Ordering SortKeys::Order(bool withGroups) const {
    std::vector<KeyRecord> records(Size());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].index = static_cast<uint32_t>(i);
        LoadChunks(records[i], 0);
    }
    Ordering result;
    if (withGroups)
        result.startsGroup.resize(records.size());
    SortRecords(records, withGroups ? result.startsGroup.data() : nullptr);
    result.order.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        result.order[i] = records[i].index;
    return result;
}
