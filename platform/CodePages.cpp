#include "CodePages.h"

#include "Collation.h"

#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openSingleByte(const std::string& name) {
    UErrorCode err = U_ZERO_ERROR;
    Converter cnv(ucnv_open(name.c_str(), &err));
    if (U_FAILURE(err) || !cnv)
        return nullptr;
    if (ucnv_getMinCharSize(cnv.get()) != 1 || ucnv_getMaxCharSize(cnv.get()) != 1)
        return nullptr;
    return cnv;
}

void fillTable(const std::string& name, std::array<char16_t, 256>& table) {
    Converter cnv = openSingleByte(name);
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        UChar out[4];
        err = U_ZERO_ERROR;
        ucnv_reset(cnv.get());
        const int32_t n = ucnv_toUChars(cnv.get(), out, 4, &byte, 1, &err);
        table[b] = (U_SUCCESS(err) && n == 1) ? static_cast<char16_t>(out[0]) : u'\uFFFD';
    }
}

CodePages& current() {
    static CodePages pages;
    return pages;
}

} // namespace

std::string CodePages::ResolveName(std::string_view name) {
    std::string text(name);
    const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::string candidates[] = {number ? "windows-" + text : text, number ? "cp" + text : "",
                                      number ? "ibm-" + text : ""};
    for (const std::string& candidate : candidates) {
        if (candidate.empty())
            continue;
        if (Converter cnv = openSingleByte(candidate)) {
            UErrorCode err = U_ZERO_ERROR;
            return ucnv_getName(cnv.get(), &err);
        }
    }
    throw EInvalidCodePage("'" + text + "' is not a single-byte code page");
}

CodePages::CodePages(std::string_view ansi, std::string_view oem)
    : ansiName_(ResolveName(ansi)), oemName_(ResolveName(oem)) {
    fillTable(ansiName_, ansiToUnicode_);
    fillTable(oemName_, oemToUnicode_);
}

std::string CodePages::UnicodeToAnsi(std::u16string_view text) const {
    std::string out;
    if (text.empty())
        return out;
    Converter cnv = openSingleByte(ansiName_);
    ucnv_setFallback(cnv.get(), true);
    out.resize(text.size() * 2 + 1);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(cnv.get(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(text.data()),
                                      static_cast<int32_t>(text.size()), &err);
    out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
    return out;
}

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

const CodePages& CodePages::Current() { return current(); }

void CodePages::SetCurrent(const CodePages& pages) {
    current() = pages;
    Collation::Reset();
}
