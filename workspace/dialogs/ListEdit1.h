#pragma once
// "Edit selected list": the four parts of one list, filled by the main window before every
// showing and read back by it after OK.

#include "DialogBase.h"

#include <QPointer>
#include <QTimer>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TListEditForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TListEditForm(QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;      // the name
    QLineEdit* Edit2;      // the file name
    QPlainTextEdit* Memo1; // the items, one a line
    QPushButton* Button3;  // "Clear": empties the items
    QPlainTextEdit* Memo2; // the comment
    QPushButton* Button1;  // OK
    QPushButton* Button2;  // Cancel

    void Button3Click();

    /// Puts the items' text into Memo1. A long text shows its first lines at once and the
    /// rest follows while the dialog is up; the first key or click in the box completes it.
    void SetItemsText(std::string text);
    /// True once the user changed Memo1 since SetItemsText.
    bool ItemsChanged() const { return itemsChanged_; }
    /// Memo1's whole text as the items of a list (see MemoItemsText).
    std::string ItemsText();
    /// Stops filling and empties Memo1: the hidden dialog need not hold a long list.
    void ReleaseItems();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Appends the next lines of the text, for about budgetMs milliseconds (all when < 0).
    void FillItems(int budgetMs);

    std::string itemsText_; // what Memo1 is being filled with
    size_t filled_ = 0;     // how much of it Memo1 holds
    bool filling_ = false;  // Memo1 changes by the program, not the user
    bool itemsChanged_ = false;
    QTimer fillTimer_;
};

extern QPointer<TListEditForm> ListEditForm;
