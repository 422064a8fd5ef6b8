#include "Collation.h"

#include "CodePages.h"

#include <cstdlib>
#include <cstring>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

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

uint64_t prefixOf(const char* key, size_t length) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < length ? static_cast<unsigned char>(key[i]) : 0);
    return v;
}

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
}

Collation::~Collation() { ucol_close(collator_); }

const Collation& Collation::Instance() {
    CollationHolder& h = CollationHolder::Get();
    if (!h.instance)
        h.instance.reset(new Collation(h.localeSet ? h.locale : userLocale()));
    return *h.instance;
}

void Collation::Reset() { CollationHolder::Get().instance.reset(); }

void Collation::SetLocale(std::string_view locale) {
    CollationHolder& h = CollationHolder::Get();
    h.locale = std::string(locale);
    h.localeSet = !locale.empty();
    h.instance.reset();
}

int Collation::Compare(std::string_view a, std::string_view b) const {
    const Utf16 ua(a, table_), ub(b, table_);
    return static_cast<int>(ucol_strcoll(collator_, ua.data, ua.size, ub.data, ub.size));
}

void Collation::AppendKey(std::string_view s, std::string& out) const {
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

void SortKeys::Reserve(size_t count, size_t bytes) {
    prefix_.reserve(count);
    offset_.reserve(count + 1);
    arena_.reserve(bytes);
}

void SortKeys::Add(std::string_view text) {
    const size_t start = arena_.size();
    collation_.AppendKey(text, arena_);
    offset_.push_back(arena_.size());
    prefix_.push_back(prefixOf(arena_.data() + start, arena_.size() - start));
}

int SortKeys::CompareTail(size_t i, size_t j) const {
    const std::string_view a = Key(i), b = Key(j);
    // Keys end in their only NUL byte, so comparing the common length decides.
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = std::memcmp(a.data(), b.data(), n);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
