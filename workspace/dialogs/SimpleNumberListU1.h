#pragma once
// "Create simple list of numbers": an arithmetic sequence of whole numbers, shown in the
// result box, where the user may still edit it before OK.

#include "DialogBase.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TSimpleNumberListForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TSimpleNumberListForm(QWidget* parent);

    // Each number's edit and its up-down arrows are one spin box, named for the position
    // it holds.
    QLabel* Label1;
    QSpinBox* UpDown1; // the first number, 0 to 1000
    QLabel* Label2;
    QSpinBox* UpDown2; // the second number, 0 to 1000
    QLabel* Label3;
    QSpinBox* UpDown3;    // the count, 0 to 10000
    QPushButton* Button1; // "Start ->"
    QLabel* Label4;
    QPlainTextEdit* Memo1; // the result, one number a line
    QPushButton* Button2;  // OK: enabled by "Start ->"
    QPushButton* Button3;  // Cancel

    /// Writes the sequence into the result box and enables OK.
    void Button1Click();

protected:
    /// Empties the result box and disables OK; the numbers stay as last used.
    void FormShow() override;
};

extern QPointer<TSimpleNumberListForm> SimpleNumberListForm;
