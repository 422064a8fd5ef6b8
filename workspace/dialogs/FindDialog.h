#pragma once
// The find window of "Find...": modeless, searching always downwards, with neither a
// match-case nor a whole-word box. Each press of "Find Next" raises Find; the owner
// searches with FindText.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxFindText = 255;

    /// A hidden window owned by owner, above which it stays. It closes when the owner
    /// closes and never keeps the program running on its own.
    explicit TFindDialog(QWidget* owner);

    /// The search text, as ANSI bytes; empty at first and kept while the program runs.
    std::string FindText() const;
    void SetFindText(const std::string& text);

    /// Shows the window where it leaves keepInView (when given) uncovered, or brings it to
    /// the top when it is shown already.
    void Execute(const QWidget* keepInView = nullptr);
    /// Places the window clear of keepInView again, as Execute does, when it covers found
    /// (in screen coordinates); otherwise it stays where it is.
    void Uncover(const QRect& found, const QWidget& keepInView);

    QLabel* Label1;
    QLineEdit* Edit1;            // "Find what", at most MaxFindText characters
    QPushButton* FindNextButton; // enabled while there is a search text
    QPushButton* CancelButton;

signals:
    /// "Find Next" was pressed.
    void Find();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceBeside(const QWidget& keepInView);
};
