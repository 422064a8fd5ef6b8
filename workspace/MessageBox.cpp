#include "MessageBox.h"

#include "Application.h"

QMessageBox::StandardButton MessageBox::nextAnswer_ = QMessageBox::NoButton;
QList<MessageBox::Shown> MessageBox::answered_;

QString MessageBox::ShownText(const QString& text) {
    if (text.size() <= MaxShownLength)
        return text;
    qsizetype cut = MaxShownLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut; // not half a character
    return text.left(cut) + QChar(0x2026);
}

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& caption, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    // Laying out a text of millions of characters takes the box minutes.
    const QString shown = ShownText(text);
    if (nextAnswer_ != QMessageBox::NoButton) {
        QMessageBox::StandardButton answer = nextAnswer_;
        nextAnswer_ = QMessageBox::NoButton;
        answered_.append({icon, caption, shown, buttons});
        return answer;
    }
    const TInputCursor input;
    QMessageBox box(icon, caption, shown, buttons, parent);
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
