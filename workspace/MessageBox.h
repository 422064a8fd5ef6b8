#pragma once
// The one place that shows message boxes. Tests answer a box in advance through
// setNextAnswer, so that no test ever waits for a person and the code after the
// answer runs as it would for a user.

#include <QList>
#include <QMessageBox>
#include <QString>

class MessageBox {
public:
    /// What one box said (its text as shown); kept for the boxes that setNextAnswer answered.
    struct Shown {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    /// The most characters of a text a box shows: of a longer text, its first and last half
    /// of them around an ellipsis. The box then comes up at once, however long the text (a
    /// file's line), and still shows the reason at the text's end.
    static constexpr qsizetype MaxShownLength = 1000;
    /// The text as a box shows it.
    static QString ShownText(const QString& text);

    /// Shows a modal box and returns the button pressed (the pending answer, if any). The
    /// box shows ShownText of text, wrapped to its width also inside a long run without
    /// blanks; Ctrl+C in it copies the whole text.
    static QMessageBox::StandardButton
    Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
         QMessageBox::StandardButtons buttons,
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    /// The next box is not shown: Show returns answer at once and records the box.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    /// The boxes answered through setNextAnswer since the last call, oldest first.
    static QList<Shown> takeAnswered();

private:
    static QMessageBox::StandardButton nextAnswer_;
    static QList<Shown> answered_;
};
