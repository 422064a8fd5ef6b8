#include "AnsiText.h"

#include "CodePages.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace {

constexpr char16_t UndefinedBase = 0xE000; // the collation uses the same characters
constexpr char16_t Undefined = u'\uFFFD';

// Where the node's bytes are kept.
constexpr int NodeBytesRole = Qt::UserRole + 1;

} // namespace

QString AnsiToQString(std::string_view text) {
    const CodePages& pages = CodePages::Current();
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (unsigned char b : text) {
        const char16_t c = pages.AnsiToUnicode(b);
        *out++ = QChar(c == Undefined ? static_cast<char16_t>(UndefinedBase + b) : c);
    }
    return result;
}

std::string QStringToAnsi(const QString& text) {
    const CodePages& pages = CodePages::Current();
    std::string result = pages.UnicodeToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    // Bring back the bytes that the code page leaves undefined.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= UndefinedBase && c <= UndefinedBase + 0xFF &&
            pages.AnsiToUnicode(static_cast<unsigned char>(c - UndefinedBase)) == Undefined)
            result[static_cast<size_t>(i)] = static_cast<char>(c - UndefinedBase);
    }
    return result;
}

std::string MemoText(const QPlainTextEdit& memo) {
    // The document separates its blocks (and the lines of a block) by these two.
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return QStringToAnsi(text);
}

void SetMemoText(QPlainTextEdit& memo, std::string_view text) {
    // A document breaks lines at LF only; a lone CR would show as a box.
    QString lines = AnsiToQString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    memo.setPlainText(lines);
}

void SetNodeText(QTreeWidgetItem& node, std::string_view text) {
    node.setText(0, AnsiToQString(text));
    node.setData(0, NodeBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

std::string NodeText(const QTreeWidgetItem& node) {
    const QVariant bytes = node.data(0, NodeBytesRole);
    if (bytes.isValid())
        return bytes.toByteArray().toStdString();
    return QStringToAnsi(node.text(0));
}

QString PathToQString(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string QStringToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
