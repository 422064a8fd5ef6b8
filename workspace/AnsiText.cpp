#include "AnsiText.h"

#include "CodePages.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace {

constexpr char16_t UndefinedBase = 0xE000; // the collation uses the same characters
constexpr char16_t Undefined = u'\uFFFD';

// Where the node's bytes are kept.
constexpr int NodeBytesRole = Qt::UserRole + 1;

// A byte as a UTF-16 unit; a byte the code page leaves undefined as U+E000 plus the byte.
QChar ToUnit(const CodePages& pages, unsigned char b) {
    const char16_t c = pages.AnsiToUnicode(b);
    return QChar(c == Undefined ? static_cast<char16_t>(UndefinedBase + b) : c);
}

// A UTF-16 unit as a byte, the private-use stand-ins of undefined bytes included.
char ToByte(const CodePages& pages, char16_t c) {
    if (c >= UndefinedBase && c <= UndefinedBase + 0xFF) {
        const auto b = static_cast<unsigned char>(c - UndefinedBase);
        if (pages.AnsiToUnicode(b) == Undefined)
            return static_cast<char>(b);
    }
    return static_cast<char>(pages.UnitToAnsi(c));
}

} // namespace

QString AnsiToQString(std::string_view text) {
    const CodePages& pages = CodePages::Current();
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (unsigned char b : text)
        *out++ = ToUnit(pages, b);
    return result;
}

std::string QStringToAnsi(const QString& text) {
    const CodePages& pages = CodePages::Current();
    std::string result(static_cast<size_t>(text.size()), '\0');
    char* out = result.data();
    for (QChar c : text)
        *out++ = ToByte(pages, c.unicode());
    return result;
}

std::string MemoText(const QPlainTextEdit& memo) {
    // The document separates its blocks (and the lines of a block) by these two. One pass:
    // a memo may hold a million lines.
    const QString text = memo.document()->toRawText();
    const CodePages& pages = CodePages::Current();
    std::string result;
    result.reserve(static_cast<size_t>(text.size()) +
                   static_cast<size_t>(text.count(QChar::ParagraphSeparator)) +
                   static_cast<size_t>(text.count(QChar::LineSeparator)));
    for (QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            result += "\r\n";
        else
            result += ToByte(pages, c.unicode());
    }
    return result;
}

void SetMemoText(QPlainTextEdit& memo, std::string_view text) {
    // A document breaks lines at LF only; a lone CR would show as a box.
    const CodePages& pages = CodePages::Current();
    QString lines(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* const start = lines.data();
    QChar* out = start;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r') {
            *out++ = u'\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            *out++ = ToUnit(pages, b);
        }
    }
    lines.truncate(out - start);
    // A hidden box learns its size only when it is first shown, and then lays out every
    // line again; with many lines that costs more than putting them in. Let it learn its
    // size now, while it is still empty.
    memo.clear();
    for (QWidget* widget : {static_cast<QWidget*>(&memo), memo.viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
    }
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
