#include "MessageBox.h"

#include "Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>

QMessageBox::StandardButton MessageBox::nextAnswer_ = QMessageBox::NoButton;
QList<MessageBox::Shown> MessageBox::answered_;

namespace {

constexpr QChar Ellipsis(0x2026);
constexpr QChar ZeroWidthSpace(0x200B);

int MaxRunWidth(const QScreen* screen) {
    // Qt's box is about half the screen wide, up to 500 pixels, or wider, and its text stands
    // beside the icon: a run of a third of the screen, up to 300 pixels, always fits.
    constexpr int Widest = 300;
    return screen ? std::min(screen->availableGeometry().width() / 3, Widest) : Widest;
}

QString BreakableText(const QString& text, const QFontMetrics& metrics, int maxRunWidth) {
    // Qt wraps a box's text only between words, so a run without blanks wider than the box
    // (a path, a line of digits) would run past its edge, and the end with it.
    QString result;
    result.reserve(text.size());
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end != -1; end = lines.toNextBoundary()) {
        const QString run = text.mid(start, end - start);
        start = end;
        if (metrics.horizontalAdvance(run) <= maxRunWidth) {
            result += run;
            continue;
        }
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
        qsizetype from = 0;
        for (qsizetype to = characters.toNextBoundary(); to != -1;
             to = characters.toNextBoundary()) {
            if (from > 0)
                result += ZeroWidthSpace;
            result += QStringView(run).mid(from, to - from);
            from = to;
        }
    }
    return result;
}

// A message box whose text can break inside a long run without blanks, and whose Ctrl+C
// copies the whole text of a message that it shows shortened.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                QWidget* parent)
        : QMessageBox(icon, caption, QString(), buttons, parent), text_(text) {
        setTextFormat(Qt::PlainText);
        // Selected, the text would copy as shortened and with its break marks: Ctrl+C
        // copies it all instead.
        setTextInteractionFlags(Qt::NoTextInteraction);
        const QScreen* shown = parent ? parent->screen() : screen();
        // Laying out a text of millions of characters would take the box minutes.
        setText(BreakableText(MessageBox::ShownText(text), fontMetrics(), MaxRunWidth(shown)));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text_);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString text_;
};

} // namespace

QString MessageBox::ShownText(const QString& text) {
    if (text.size() <= MaxShownLength)
        return text;
    // The start and the end: an error's reason stands at its end, after the file name or
    // the line that it names.
    qsizetype head = MaxShownLength / 2;
    if (text.at(head - 1).isHighSurrogate())
        --head; // not half a character
    qsizetype tail = text.size() - MaxShownLength / 2;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return text.left(head) + Ellipsis + text.mid(tail);
}

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& caption, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    if (nextAnswer_ != QMessageBox::NoButton) {
        QMessageBox::StandardButton answer = nextAnswer_;
        nextAnswer_ = QMessageBox::NoButton;
        answered_.append({icon, caption, ShownText(text), buttons});
        return answer;
    }
    const TInputCursor input;
    TMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
    nextAnswer_ = answer;
}

QList<MessageBox::Shown> MessageBox::takeAnswered() {
    QList<Shown> result;
    result.swap(answered_);
    return result;
}
