#pragma once
// "Select lists for operation": chooses the two operands and the result list of a set
// operation.

#include "DialogBase.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

class TSelect2ListsForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TSelect2ListsForm(QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* ComboBox1; // the first operand
    QComboBox* ComboBox2; // the second operand
    QComboBox* ComboBox3; // the result list
    QPushButton* Button1; // OK: enabled only while every box has a choice
    QPushButton* Button2; // Cancel

protected:
    void FormShow() override;

private:
    void UpdateOk();
};

extern QPointer<TSelect2ListsForm> Select2ListsForm;
