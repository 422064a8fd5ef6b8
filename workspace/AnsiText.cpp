#include "AnsiText.h"

#include "CodePages.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

constexpr char16_t UndefinedBase = 0xE000; // the collation uses the same characters

// Where the node's bytes are kept.
constexpr int NodeBytesRole = Qt::UserRole + 1;

} // namespace

QString AnsiToQString(std::string_view text) {
    // Left unwritten here: a clipboard's text may be large, and its memory is best first
    // written from every core.
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    CodePages::Current().AnsiToUnits(text, reinterpret_cast<char16_t*>(result.data()),
                                     UndefinedBase);
    return result;
}

std::string QStringToAnsi(const QString& text) {
    std::string result(static_cast<size_t>(text.size()), '\0');
    CodePages::Current().UnitsToAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<size_t>(text.size())),
        result.data(), UndefinedBase);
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
            result += static_cast<char>(pages.UnitToAnsi(c.unicode(), UndefinedBase));
    }
    return result;
}

std::string MemoItemsText(const QPlainTextEdit& memo) {
    std::string text = MemoText(memo);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

QString MemoLines(std::string_view text) {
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
            *out++ = QChar(pages.AnsiToUnit(b, UndefinedBase));
        }
    }
    lines.truncate(out - start);
    return lines;
}

void SetMemoText(QPlainTextEdit& memo, std::string_view text) {
    const QString lines = MemoLines(text);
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

namespace {

// A byte that is not part of valid UTF-8 travels as a lone low surrogate, as an escape that
// no real character uses, so that any name Linux allows comes back byte for byte.
constexpr char16_t ByteEscape = 0xDC00;

// The length of the valid UTF-8 sequence at p, or 0.
size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = *p;
    size_t n;
    char32_t c;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - p) < n)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return overlong || surrogate || c > 0x10FFFF ? 0 : n;
}

} // namespace

QString PathToQString(std::string_view path) {
    QString result;
    result.reserve(static_cast<qsizetype>(path.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(path.data());
    const auto* const end = p + path.size();
    while (p < end) {
        const size_t n = Utf8Length(p, end);
        if (n == 0) {
            result += QChar(static_cast<char16_t>(ByteEscape + *p++));
            continue;
        }
        result += QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n));
        p += n;
    }
    return result;
}

std::string QStringToPath(const QString& path) {
    std::string result;
    result.reserve(static_cast<size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool afterHigh = i > 0 && path[i - 1].isHighSurrogate();
        if (c >= ByteEscape + 0x80 && c <= ByteEscape + 0xFF && !afterHigh) {
            result += static_cast<char>(c - ByteEscape);
            continue;
        }
        const qsizetype n =
            path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        result += QStringView(path).mid(i, n).toUtf8().toStdString();
        i += n - 1;
    }
    return result;
}
