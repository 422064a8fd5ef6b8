#pragma once
// "Edit selected list": the four parts of one list, filled by the main window before every
// showing and read back by it after OK.

#include "DialogBase.h"

#include <QPointer>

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

protected:
    void FormShow() override;
};

extern QPointer<TListEditForm> ListEditForm;
