#include "Collation.h"

#include "CodePages.h"
#include "Parallel.h"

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
    // A byte the code page leaves undefined still sorts as something distinct.
    for (int b = 0; b < 256; ++b)
        table_[b] = pages.AnsiToUnit(static_cast<unsigned char>(b), 0xE000);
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

// Reads a text's fast-path key byte by byte through the rank tables: the primary ranks
// unit by unit, a 1, then the secondary ranks.
struct KeyStream {
    using Tables = Collation::FastTables;
    using Cursor = Collation::KeyCursor;
    const Tables& tables;
    const unsigned char* const begin;
    const unsigned char* const end;
    const unsigned char* p;
    const unsigned char* unit = nullptr; // where the unit being read starts
    const uint8_t* cur = nullptr;
    unsigned left = 0, length = 0;
    unsigned level;

    KeyStream(std::string_view s, const Tables& t, Cursor at = {})
        : tables(t), begin(reinterpret_cast<const unsigned char*>(s.data())), end(begin + s.size()),
          p(begin + at.byte), level(static_cast<unsigned>(at.level)) {
        if (at.taken != 0 && level < 2) {
            Load();
            cur += at.taken;
            left -= static_cast<unsigned>(at.taken);
        }
    }

    void Load() {
        unit = p;
        const unsigned char b = *p++;
        const Collation::Weights* w = &tables.byte[b];
        if (tables.startsPair[b] && p != end)
            for (const Collation::Pair& pair : tables.pairs[b])
                if (pair.second == *p) {
                    ++p;
                    w = &pair.weights;
                    break;
                }
        cur = level == 0 ? w->primary : w->secondary;
        left = length = level == 0 ? w->primaryLength : w->secondaryLength;
    }

    // The next byte of the key, or 0 past its end.
    uint8_t Next() {
        while (left == 0) {
            if (p == end) {
                if (level != 0) {
                    level = 2;
                    return 0;
                }
                level = 1; // the primary level ended: the secondary one follows
                p = begin;
                return 1;
            }
            Load();
        }
        --left;
        return *cur++;
    }

    // Steps both streams over the bytes ahead that weigh the same at this level, when both
    // stand between units: comparing their weights one by one would find them equal.
    void SkipAlike(KeyStream& o) {
        if (left != 0 || o.left != 0 || level != o.level || level > 1)
            return;
        const uint64_t* alike = tables.alike[level];
        while (p != end && o.p != o.end && alike[*p] == alike[*o.p] && alike[*p] != 0) {
            ++p;
            ++o.p;
        }
    }

    Cursor Where() const {
        Cursor at;
        const bool inUnit = left != 0;
        at.byte = static_cast<uint64_t>((inUnit ? unit : p) - begin);
        at.taken = inUnit ? length - left : 0;
        at.level = level;
        return at;
    }
};

namespace {

int compareStreams(KeyStream a, KeyStream b) {
    for (;;) {
        a.SkipAlike(b);
        const uint8_t x = a.Next(), y = b.Next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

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
    for (int b = 0; b < 256; ++b) {
        const Weights& w = fast_.byte[b];
        uint64_t primary = w.primaryLength, secondary = w.secondaryLength;
        for (int k = 0; k < 4; ++k) {
            primary = primary << 8 | (k < w.primaryLength ? w.primary[k] : 0);
            secondary = secondary << 8 | (k < w.secondaryLength ? w.secondary[k] : 0);
        }
        // Bit 40 keeps every value apart from 0, the mark of a pair start, even for an
        // ignorable byte.
        fast_.alike[0][b] = fast_.startsPair[b] ? 0 : primary | uint64_t{1} << 40;
        fast_.alike[1][b] = fast_.startsPair[b] ? 0 : secondary | uint64_t{1} << 40;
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

size_t Collation::KeyBytes(std::string_view s, KeyCursor& at, uint8_t* out, size_t max) const {
    KeyStream stream(s, fast_, at);
    size_t n = 0;
    for (uint8_t b; n < max && (b = stream.Next()) != 0;)
        out[n++] = b;
    at = stream.Where();
    return n;
}

int Collation::CompareFrom(std::string_view a, KeyCursor atA, std::string_view b,
                           KeyCursor atB) const {
    if (a == b)
        return 0; // duplicates are common in lists
    return compareStreams(KeyStream(a, fast_, atA), KeyStream(b, fast_, atB));
}

int Collation::Compare(std::string_view a, std::string_view b) const {
    if (fast_.usable)
        return CompareFrom(a, {}, b, {});
    return CompareIcu(a, b);
}

int Collation::CompareIcu(std::string_view a, std::string_view b) const {
    const Utf16 ua(a, table_), ub(b, table_);
    return static_cast<int>(ucol_strcoll(collator_, ua.data, ua.size, ub.data, ub.size));
}

void Collation::AppendKey(std::string_view s, std::string& out) const {
    // The ICU key, on every path: callers may keep it or compare it with ICU's own.
    AppendKey(collator_, s, out);
}

void Collation::AppendKey(const UCollator* collator, std::string_view s, std::string& out) const {
    const Utf16 u(s, table_);
    const size_t start = out.size();
    // A secondary-strength key rarely exceeds two bytes a character plus a few.
    size_t room = 2 * s.size() + 16;
    for (;;) {
        out.resize(start + room);
        const int32_t need = ucol_getSortKey(collator, u.data, u.size,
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
    // Blocks of texts are keyed apart, then laid end to end. On every core, each block goes
    // through a collator of its own.
    constexpr size_t Block = 4096;
    std::vector<std::string> parts((count + Block - 1) / Block);
    offset_.resize(count + 1);
    const bool cloned = count >= ParallelFrom;
    ForBlocks(
        count,
        [&](size_t first, size_t last) {
            UErrorCode err = U_ZERO_ERROR;
            UCollator* const own = cloned ? ucol_clone(collation_.collator_, &err) : nullptr;
            const UCollator* const collator = own && U_SUCCESS(err) ? own : collation_.collator_;
            std::string& part = parts[first / Block];
            for (size_t i = first; i != last; ++i) {
                collation_.AppendKey(collator, Text(i), part);
                offset_[i + 1] = part.size();
            }
            ucol_close(own);
        },
        Block);
    std::vector<size_t> start(parts.size() + 1);
    for (size_t k = 0; k < parts.size(); ++k)
        start[k + 1] = start[k] + parts[k].size();
    arena_.reset(new char[start.back()]);
    ForBlocks(
        count,
        [&](size_t first, size_t last) {
            const size_t k = first / Block;
            std::memcpy(arena_.get() + start[k], parts[k].data(), parts[k].size());
            for (size_t i = first; i != last; ++i)
                offset_[i + 1] += start[k];
        },
        Block);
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

namespace {
constexpr size_t ChunkBytes = sizeof(KeyRecord::chunk);

constexpr auto lessRecord = [](const KeyRecord& x, const KeyRecord& y) { return x.Less(y); };
} // namespace

void SortKeys::LoadChunks(KeyRecord& r, size_t at, Cursor* cursors) const {
    uint8_t bytes[ChunkBytes] = {};
    if (cursors) {
        // On the fast path the text's key is read on from where its last chunk ended.
        collation_.KeyBytes(Text(r.index), cursors[r.index], bytes, ChunkBytes);
    } else {
        const std::string_view key = Key(r.index);
        if (at < key.size())
            std::memcpy(bytes, key.data() + at, std::min(ChunkBytes, key.size() - at));
    }
    for (size_t k = 0; k < 3; ++k) {
        uint64_t v;
        std::memcpy(&v, bytes + 8 * k, 8);
        r.chunk[k] = __builtin_bswap64(v);
    }
}

int SortKeys::CompareFrom(const KeyRecord& x, const KeyRecord& y, size_t depth,
                          const Cursor* cursors) const {
    if (cursors)
        return collation_.CompareFrom(Text(x.index), cursors[x.index], Text(y.index),
                                      cursors[y.index]);
    const std::string_view a = Key(x.index), b = Key(y.index);
    // Keys end in their only NUL byte, so comparing the common length decides.
    const size_t common = std::min(a.size(), b.size());
    const size_t from = std::min(depth, common);
    const int c = std::memcmp(a.data() + from, b.data() + from, common - from);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The records are sorted 24 key bytes at a time: each run of records that agree on them and
// whose keys go on is sorted again by the next 24 bytes, read on from where each key's last
// chunk ended, so that a group of long, similar texts costs their length and not its square.
// Small runs are finished by comparing the rest of their keys. Where startsGroup is given,
// it marks each position whose text differs from the one before it.

namespace {
// A run this small is finished by comparing keys rather than by another round of chunks.
constexpr size_t SmallRun = 16;
} // namespace

// Finishes the runs of equal chunks that start in [from, to) of a run just sorted by its
// chunks. A run whose keys go on is loaded with its next chunks and put on the work list, or,
// from ParallelFrom records on and when large is given, handed back unloaded in large. Every
// run start but the sorted run's first is marked; that one is its parent's to mark.
void SortKeys::FinishRuns(KeyRecord* base, const Run& sorted, size_t from, size_t to,
                          Cursor* cursors, uint8_t* startsGroup, std::vector<Run>& work,
                          std::vector<Run>* large) const {
    auto mark = [&](size_t at, bool differs) {
        if (startsGroup)
            startsGroup[at] = differs ? 1 : 0;
    };
    // The keys of the run agree up to here, where their cursors stand.
    const size_t depth = sorted.depth + ChunkBytes;
    auto compare = [&](const KeyRecord& x, const KeyRecord& y) {
        return CompareFrom(x, y, depth, cursors);
    };
    for (size_t run = from; run < to;) {
        size_t end = run + 1;
        while (end != sorted.last && base[end].SameChunks(base[run]))
            ++end;
        if (run != sorted.first)
            mark(run, true);
        const size_t size = end - run;
        if (size == 2) {
            // The commonest run, a pair: one comparison orders and marks it.
            const int c = compare(base[run], base[run + 1]);
            if (c > 0)
                std::swap(base[run], base[run + 1]);
            mark(run + 1, c != 0);
        } else if (size > 2 && size <= SmallRun) {
            std::sort(base + run, base + end, [&](const KeyRecord& x, const KeyRecord& y) {
                const int c = compare(x, y);
                return c != 0 ? c < 0 : x.index < y.index;
            });
            for (size_t k = run + 1; k < end; ++k)
                mark(k, compare(base[k - 1], base[k]) != 0);
        } else if (size > SmallRun && !base[run].KeyEnded()) {
            if (large && size >= ParallelFrom) {
                large->push_back({run, end, depth});
            } else {
                for (size_t k = run; k != end; ++k)
                    LoadChunks(base[k], depth, cursors);
                work.push_back({run, end, depth});
            }
        } else {
            // Whole keys equal: one group, by number.
            for (size_t k = run + 1; k < end; ++k)
                mark(k, false);
        }
        run = end;
    }
}

namespace {
// A deep run often agrees on its next bytes too, and is in order then: equal records were
// left by their numbers.
bool sameChunks(const KeyRecord* first, const KeyRecord* last) {
    return std::all_of(first + 1, last, [&](const KeyRecord& x) { return x.SameChunks(*first); });
}
} // namespace

// The work list keeps the stack flat however long the keys are.
void SortKeys::SortOnOneCore(KeyRecord* base, const Run& run, Cursor* cursors,
                             uint8_t* startsGroup) const {
    std::vector<Run> work{run};
    while (!work.empty()) {
        const Run r = work.back();
        work.pop_back();
        if (!sameChunks(base + r.first, base + r.last))
            std::sort(base + r.first, base + r.last, lessRecord);
        FinishRuns(base, r, r.first, r.last, cursors, startsGroup, work, nullptr);
    }
}

// Large runs are sorted one after another, each on every core, then cut into pieces at run
// boundaries that the cores finish apart. The large runs found meanwhile make the next round.
void SortKeys::SortOnAllCores(KeyRecord* base, size_t count, Cursor* cursors,
                              uint8_t* startsGroup) const {
    std::vector<Run> rounds{{0, count, 0}};
    while (!rounds.empty()) {
        std::vector<Run> next;
        for (const Run& r : rounds) {
            if (r.depth != 0)
                ForBlocks(r.last - r.first, [&](size_t first, size_t last) {
                    for (size_t k = r.first + first; k != r.first + last; ++k)
                        LoadChunks(base[k], r.depth, cursors);
                });
            if (!sameChunks(base + r.first, base + r.last))
                SortRange(base + r.first, base + r.last, lessRecord);
            // Pieces of about a 64th of the run, each starting where a run of equal chunks does.
            const size_t size = r.last - r.first, pieces = 64;
            std::vector<size_t> cut{r.first};
            for (size_t p = 1; p < pieces; ++p) {
                size_t at = std::max(cut.back(), r.first + size * p / pieces);
                while (at != r.last && at != r.first && base[at].SameChunks(base[at - 1]))
                    ++at;
                cut.push_back(at);
            }
            cut.push_back(r.last);
            std::vector<std::vector<Run>> large(pieces);
            tbb::parallel_for(size_t{0}, pieces, [&](size_t p) {
                if (cut[p] == cut[p + 1])
                    return;
                std::vector<Run> work;
                FinishRuns(base, r, cut[p], cut[p + 1], cursors, startsGroup, work, &large[p]);
                for (const Run& deeper : work)
                    SortOnOneCore(base, deeper, cursors, startsGroup);
            });
            for (const std::vector<Run>& found : large)
                next.insert(next.end(), found.begin(), found.end());
        }
        rounds = std::move(next);
    }
}

SortKeys::Ordering SortKeys::Order(bool withGroups) const {
    const size_t count = Size();
    // Left uninitialised: every record and cursor is written by the first load.
    const std::unique_ptr<KeyRecord[]> records(new KeyRecord[count]);
    const std::unique_ptr<Cursor[]> cursors(fromTexts_ ? new Cursor[count] : nullptr);
    ForBlocks(count, [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i) {
            records[i].index = static_cast<uint32_t>(i);
            if (cursors)
                cursors[i] = Cursor{};
            LoadChunks(records[i], 0, cursors.get());
        }
    });
    Ordering result;
    if (withGroups) {
        result.startsGroup.resize(count);
        if (count != 0)
            result.startsGroup[0] = 1;
    }
    uint8_t* const marks = withGroups ? result.startsGroup.data() : nullptr;
    if (count < ParallelFrom)
        SortOnOneCore(records.get(), {0, count, 0}, cursors.get(), marks);
    else
        SortOnAllCores(records.get(), count, cursors.get(), marks);
    result.order.resize(count);
    ForBlocks(count, [&](size_t first, size_t last) {
        for (size_t i = first; i != last; ++i)
            result.order[i] = records[i].index;
    });
    return result;
}
