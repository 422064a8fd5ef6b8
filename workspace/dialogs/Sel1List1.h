#pragma once
// "Select 2nd list for operation": chooses the second list of an editing operation on two
// lists (the first is the current list).

#include "DialogBase.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

class TSelect1ListForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TSelect1ListForm(QWidget* parent);

    QLabel* Label1;
    QComboBox* ComboBox1; // the ten list names; position + 1 is the list number
    QPushButton* Button1; // OK: enabled only while a list is chosen
    QPushButton* Button2; // Cancel

protected:
    void FormShow() override;
};

extern QPointer<TSelect1ListForm> Select1ListForm;

/// A drop-down list of names to choose from, with no choice until the user makes one.
QComboBox* NewListChoiceBox(QWidget* parent);
