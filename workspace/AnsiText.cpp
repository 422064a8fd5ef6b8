#include "AnsiText.h"

#include "CodePages.h"

QString AnsiToQString(std::string_view text) {
    const CodePages& pages = CodePages::Current();
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (unsigned char b : text)
        *out++ = QChar(pages.AnsiToUnicode(b));
    return result;
}

std::string QStringToAnsi(const QString& text) {
    return CodePages::Current().UnicodeToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}
