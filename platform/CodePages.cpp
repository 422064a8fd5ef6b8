#include "CodePages.h"

#include "Collation.h"

#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openSingleByte(const std::string& name) {
    UErrorCode err = U_ZERO_ERROR;
    Converter cnv(ucnv_open(name.c_str(), &err));
    if (U_FAILURE(err) || !cnv || err == U_AMBIGUOUS_ALIAS_WARNING)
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

const CodePages& CodePages::Current() { return current(); }

void CodePages::SetCurrent(const CodePages& pages) {
    current() = pages;
    Collation::Reset();
}
