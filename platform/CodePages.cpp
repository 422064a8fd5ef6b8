/*
 * Builds lookup tables for one ANSI and one OEM single-byte code page from ICU converters, and
 * converts bytes and UTF-16 units with them. ResolveName turns a setting into an ICU converter
 * name and accepts only single-byte pages whose lower half is ASCII. The constructor fills the
 * byte-to-Unicode tables, a 65536-entry Unicode-to-ANSI table, the OEM/ANSI byte maps and the ANSI
 * case tables. One process-wide instance lives in current(); SetCurrent overwrites it and then
 * resets Collation. The free functions at the end are byte-wise wrappers over a given CodePages.
 */
#include "CodePages.h"

#include "Collation.h"
#include "Parallel.h"

#include <memory>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <vector>

namespace {

// Closing in the deleter means every early return below releases the converter.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Null when the name opens nothing, or when the converter can use more or fewer than one byte per
// character, so multi-byte encodings such as UTF-8 are refused.
Converter openSingleByte(const std::string& name) {
    UErrorCode err = U_ZERO_ERROR;
    Converter cnv(ucnv_open(name.c_str(), &err));
    if (U_FAILURE(err) || !cnv)
        return nullptr;
    if (ucnv_getMinCharSize(cnv.get()) != 1 || ucnv_getMaxCharSize(cnv.get()) != 1)
        return nullptr;
    return cnv;
}

// The lower half must be ASCII: line breaks, NUL and the detection rules depend on it.
// IBM's DOS tables in ICU swap 1A, 1C and 7F with each other; those three count as ASCII.
bool isAsciiBased(const std::array<char16_t, 256>& table) {
    // Only the 128 lower bytes are checked; the upper half may hold anything.
    for (int b = 0; b < 0x80; ++b) {
        if (b == 0x1A || b == 0x1C || b == 0x7F)
            continue;
        if (table[b] != b)
            return false;
    }
    return true;
}

// Decodes each byte on its own. The reset drops state left by the previous byte, and the STOP
// callback turns an unmapped byte into an error. Such a byte, or one that yields more than one
// unit, is stored as U+FFFD.
std::array<char16_t, 256> byteTable(UConverter* cnv) {
    std::array<char16_t, 256> table{};
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        UChar out[4];
        err = U_ZERO_ERROR;
        ucnv_reset(cnv);
        const int32_t n = ucnv_toUChars(cnv, out, 4, &byte, 1, &err);
        table[b] = (U_SUCCESS(err) && n == 1) ? static_cast<char16_t>(out[0]) : u'\uFFFD';
    }
    return table;
}

// The lower half becomes the identity, which undoes the 1A/1C/7F swap that isAsciiBased tolerates.
void fillTable(const std::string& name, std::array<char16_t, 256>& table) {
    Converter cnv = openSingleByte(name);
    table = byteTable(cnv.get());
    for (int b = 0; b < 0x80; ++b)
        table[b] = static_cast<char16_t>(b);
}

using WideTable = std::array<unsigned char, 65536>;

// Every UTF-16 unit to a byte of the code page: ICU's exact and fallback mappings in one
// pass, then (when bestFit) the base letter of a letter with marks, then '?'.
std::unique_ptr<WideTable> buildWideTable(const std::string& name, bool bestFit,
                                          unsigned char defaultChar) {
    // mapped marks the units that got a byte from ICU or from ASCII; the rest get defaultChar or a
    // best fit below.
    auto table = std::make_unique<WideTable>();
    std::vector<bool> mapped(65536, false);
    Converter cnv = openSingleByte(name);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFallback(cnv.get(), true);
    ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &err);
    std::vector<UChar> units;
    units.reserve(65536);
    // Lone surrogates cannot be converted, so they are left out here and end up as defaultChar.
    for (int u = 0; u < 65536; ++u)
        if (!U16_IS_SURROGATE(u))
            units.push_back(static_cast<UChar>(u));
    // One byte per unit is enough because the converter is single-byte and the SKIP callback drops
    // unmapped units.
    std::vector<char> bytes(units.size());
    std::vector<int32_t> offsets(units.size());
    char* target = bytes.data();
    const UChar* source = units.data();
    err = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv.get(), &target, bytes.data() + bytes.size(), &source,
                     units.data() + units.size(), offsets.data(), true, &err);
    // If the bulk call fails, no ICU mapping is kept and only ASCII and the defaults fill the
    // table.
    if (U_SUCCESS(err)) {
        // Unmapped units were skipped; the offsets say which unit made each byte.
        for (size_t i = 0, n = static_cast<size_t>(target - bytes.data()); i < n; ++i) {
            const UChar u = units[static_cast<size_t>(offsets[i])];
            (*table)[u] = static_cast<unsigned char>(bytes[i]);
            mapped[u] = true;
        }
    }
    // ASCII overrides whatever ICU produced for those units, as fillTable does.
    for (int u = 0; u < 0x80; ++u) {
        (*table)[u] = static_cast<unsigned char>(u);
        mapped[u] = true;
    }
    const UNormalizer2* nfkd = nullptr;
    if (bestFit) {
        err = U_ZERO_ERROR;
        nfkd = unorm2_getNFKDInstance(&err);
        if (U_FAILURE(err))
            nfkd = nullptr;
    }
    // For example, U+00C5 decomposes to 'A' followed by U+030A, which has a non-zero combining
    // class, so it takes the byte of 'A'. Best-fit units are never marked as mapped, so one best
    // fit never feeds another.
    for (int u = 0x80; u < 65536; ++u) {
        if (mapped[u])
            continue;
        (*table)[u] = defaultChar;
        if (!nfkd || U16_IS_SURROGATE(u))
            continue;
        UChar d[32];
        err = U_ZERO_ERROR;
        const int32_t n = unorm2_getDecomposition(nfkd, u, d, 32, &err);
        if (U_FAILURE(err) || n < 1 || U16_IS_SURROGATE(d[0]) || !mapped[d[0]])
            continue;
        // Only a base followed by combining marks: "é" gives "e", but "ǆ" gives nothing.
        bool marksOnly = true;
        for (int32_t i = 1; i < n && marksOnly; ++i)
            marksOnly = u_getCombiningClass(d[i]) > 0;
        if (marksOnly)
            (*table)[u] = (*table)[d[0]];
    }
    return table;
}

// Created on first use and shared by Current and SetCurrent.
CodePages& current() {
    static CodePages pages;
    return pages;
}

} // namespace

// A name of digits only is tried as "windows-N", "cpN", then "ibm-N"; any other name is tried as
// given, e.g. "1252" becomes "windows-1252" first. The first candidate that opens as single-byte
// decides: if its lower half is not ASCII the search stops and throws instead of trying later
// candidates. The canonical ICU name is returned.
std::string CodePages::ResolveName(std::string_view name) {
    std::string text(name);
    const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::string candidates[] = {number ? "windows-" + text : text, number ? "cp" + text : "",
                                      number ? "ibm-" + text : ""};
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        if (Converter cnv = openSingleByte(candidate)) {
            if (!isAsciiBased(byteTable(cnv.get())))
                break;
            UErrorCode err = U_ZERO_ERROR;
            return ucnv_getName(cnv.get(), &err);
        }
    }
    throw EInvalidCodePage("'" + text + "' is not a single-byte code page based on ASCII");
}

// ResolveName throws EInvalidCodePage for an unusable name, so construction fails then. The ANSI
// tables are filled before the loops below read them.
CodePages::CodePages(std::string_view ansi, std::string_view oem)
    : ansiName_(ResolveName(ansi)), oemName_(ResolveName(oem)) {
    fillTable(ansiName_, ansiToUnicode_);
    fillTable(oemName_, oemToUnicode_);
    unicodeToAnsi_ = buildWideTable(ansiName_, true, '?');
    // Towards OEM a missing letter becomes SUB, which no text holds after a letter: the
    // OEM test counts the images of letters, and '?' would make "Why?" look like OEM text.
    const std::unique_ptr<WideTable> unicodeToOem = buildWideTable(oemName_, false, 0x1A);
    const WideTable& toAnsi = *unicodeToAnsi_;
    // A byte that stands for nothing in its code page is left as it is.
    for (int b = 0; b < 256; ++b) {
        const char16_t oem = oemToUnicode_[b];
        oemToAnsi_[b] = oem == u'\uFFFD' ? b : toAnsi[oem];
        const char16_t ansi = ansiToUnicode_[b];
        ansiToOem_[b] = ansi == u'\uFFFD' ? b : (*unicodeToOem)[ansi];
    }
    // Case partners only where the code page holds the very character, not a fallback.
    auto exactAnsi = [this](UChar32 c, unsigned char otherwise) {
        if (c < 0 || c > 0xFFFF)
            return otherwise;
        for (int b = 0; b < 256; ++b)
            if (ansiToUnicode_[b] == c)
                return static_cast<unsigned char>(b);
        return otherwise;
    };
    // A byte whose case partner is absent keeps itself. In windows-1252, for example, µ (U+00B5)
    // uppercases to U+039C, which has no byte there, so µ stays µ.
    for (int b = 0; b < 256; ++b) {
        const char16_t c = ansiToUnicode_[b];
        const unsigned char self = static_cast<unsigned char>(b);
        const bool defined = c != u'\uFFFD';
        ansiLower_[b] = defined && u_islower(c);
        ansiUpperCase_[b] = defined ? exactAnsi(u_toupper(c), self) : self;
        ansiLowerCase_[b] = defined ? exactAnsi(u_tolower(c), self) : self;
    }
}

// An empty setting takes the default silently. An unusable one also takes the default and is named
// in problem: ansi "abc" gives Not a single-byte code page based on ASCII: "abc". The default code
// page is used instead.
CodePages CodePages::FromSettings(std::string_view ansi, std::string_view oem,
                                  std::string* problem) {
    std::string bad;
    auto resolve = [&bad](std::string_view value, const char* fallback) -> std::string {
        if (value.empty())
            return fallback;
        try {
            return ResolveName(value);
        } catch (const EInvalidCodePage&) {
            bad += bad.empty() ? "\"" : ", \"";
            bad += std::string(value) + "\"";
            return fallback;
        }
    };
    const std::string ansiName = resolve(ansi, DefaultAnsi);
    const std::string oemName = resolve(oem, DefaultOem);
    // problem is optional; when given it is cleared, so an empty text means every setting was
    // accepted.
    if (problem) {
        problem->clear();
        if (!bad.empty())
            *problem = "Not a single-byte code page based on ASCII: " + bad +
                       ". The default code page is used instead.";
    }
    return CodePages(ansiName, oemName);
}

namespace {
// Units a task of a bulk conversion takes: a huge page of output or more, since a long
// text's output is usually memory no one has written yet.
constexpr size_t ConversionBlock = size_t{1} << 20;
} // namespace

// Building a 256-entry table once makes the per-byte loop a plain lookup. out must hold
// text.size() units, and each block writes only its own index range.
void CodePages::AnsiToUnits(std::string_view text, char16_t* out, char16_t privateBase) const {
    std::array<char16_t, 256> table;
    for (size_t b = 0; b < table.size(); ++b)
        table[b] = AnsiToUnit(static_cast<unsigned char>(b), privateBase);
    const char* const in = text.data();
    ForBlocks(
        text.size(),
        [&](size_t first, size_t last) {
            for (size_t i = first; i != last; ++i)
                out[i] = table[static_cast<unsigned char>(in[i])];
        },
        ConversionBlock);
}

void CodePages::UnitsToAnsi(std::u16string_view units, char* out, char16_t privateBase) const {
    const char16_t* const in = units.data();
    ForBlocks(
        units.size(),
        [&](size_t first, size_t last) {
            for (size_t i = first; i != last; ++i)
                out[i] = static_cast<char>(UnitToAnsi(in[i], privateBase));
        },
        ConversionBlock);
}

std::string CodePages::UnicodeToAnsi(std::u16string_view text) const {
    std::string out(text.size(), '\0');
    const WideTable& table = *unicodeToAnsi_;
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(table[text[i]]);
    return out;
}

// text.size() + 1 units suffice because UTF-8 never needs more UTF-16 units than it has bytes.
// Malformed input becomes U+FFFD before mapping, and on failure the result is empty.
std::string CodePages::Utf8ToAnsi(std::string_view text) const {
    std::u16string units;
    units.reserve(text.size());
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0;
    units.resize(text.size() + 1);
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(units.data()), static_cast<int32_t>(units.size()),
                         &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &err);
    units.resize(U_SUCCESS(err) ? static_cast<size_t>(length) : 0);
    return UnicodeToAnsi(units);
}

// Every table value is a BMP unit, so each byte needs at most three UTF-8 bytes; the extra byte is
// room for the terminator. A byte undefined in the page comes out as U+FFFD.
std::string CodePages::AnsiToUtf8(std::string_view text) const {
    std::u16string units(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        units[i] = ansiToUnicode_[static_cast<unsigned char>(text[i])];
    std::string out(text.size() * 3 + 1, '\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                &err);
    out.resize(U_SUCCESS(err) ? static_cast<size_t>(length) : 0);
    return out;
}

const CodePages& CodePages::Current() {
    return current();
}

// Current() returns a reference to this same object, so references taken earlier see the new
// tables.
void CodePages::SetCurrent(const CodePages& pages) {
    current() = pages;
    Collation::Reset();
}

std::string WideCharToMultiByte(std::u16string_view units, const CodePages& pages) {
    return pages.UnicodeToAnsi(units);
}

// src must be NUL-terminated and dst must hold as many bytes plus the terminator. dst may equal
// src, since each byte is read before it is written.
void OemToCharA(const char* src, char* dst, const CodePages& pages) {
    for (; *src; ++src, ++dst)
        *dst = static_cast<char>(pages.OemToAnsi(static_cast<unsigned char>(*src)));
    *dst = '\0';
}

void CharToOemA(const char* src, char* dst, const CodePages& pages) {
    for (; *src; ++src, ++dst)
        *dst = static_cast<char>(pages.AnsiToOem(static_cast<unsigned char>(*src)));
    *dst = '\0';
}

bool IsCharLowerA(char c, const CodePages& pages) {
    return pages.IsAnsiLower(static_cast<unsigned char>(c));
}

// Maps exactly length bytes in place, NUL bytes included, and returns length unchanged.
size_t CharUpperBuffA(char* buffer, size_t length, const CodePages& pages) {
    for (size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(pages.AnsiUpper(static_cast<unsigned char>(buffer[i])));
    return length;
}

size_t CharLowerBuffA(char* buffer, size_t length, const CodePages& pages) {
    for (size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(pages.AnsiLower(static_cast<unsigned char>(buffer[i])));
    return length;
}
