#include "MessageBox.h"

QMessageBox::StandardButton MessageBox::nextAnswer_ = QMessageBox::NoButton;
QList<MessageBox::Shown> MessageBox::answered_;

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& caption, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    if (nextAnswer_ != QMessageBox::NoButton) {
        QMessageBox::StandardButton answer = nextAnswer_;
        nextAnswer_ = QMessageBox::NoButton;
        answered_.append({icon, caption, text, buttons});
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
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
