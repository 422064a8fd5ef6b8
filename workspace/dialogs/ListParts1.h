#pragma once
// "Select elements for operation": which parts of a list (items, name, file name, comment)
// an editing operation touches. The boxes keep their state for the whole run.

#include "DialogBase.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QPushButton;

class TListPartsForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TListPartsForm(QWidget* parent);

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1; // "List items"
    QCheckBox* CheckBox2; // "Name"
    QCheckBox* CheckBox3; // "File name"
    QCheckBox* CheckBox4; // "Comment"
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel

protected:
    void FormShow() override;
};

extern QPointer<TListPartsForm> ListPartsForm;
