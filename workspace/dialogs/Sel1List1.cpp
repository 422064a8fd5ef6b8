/*
 * Builds the dialog that picks a second list from one non-editable drop-down, and supplies
 * NewListChoiceBox, which the two-list dialog also uses. OK stays disabled until the box has a
 * current entry.
 */
#include "Sel1List1.h"

#include <QComboBox>
#include <QPushButton>

QPointer<TSelect1ListForm> Select1ListForm;

QComboBox* NewListChoiceBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    // Without a placeholder the box would choose its first entry by itself when filled.
    box->setPlaceholderText(QStringLiteral(" "));
    return box;
}

TSelect1ListForm::TSelect1ListForm(QWidget* parent)
    : TDialogForm(parent, "Select1ListForm", "Select 2nd list for operation", 334, 144,
                  Border::Dialog) {
    Label1 = AddLabel("Label1", "List:", 24, 43);
    ComboBox1 = Place(NewListChoiceBox(this), "ComboBox1", 72, 40, 225, 21);
    Button1 = AddOkButton("Button1", 152, 104);
    Button2 = AddCancelButton("Button2", 241, 104);
    SetTabOrder({ComboBox1, Button1, Button2});
    // OK starts disabled; the connection below enables it once the index is 0 or more, and
    // disables it again whenever the index returns to -1 (no choice).
    Button1->setEnabled(false);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { Button1->setEnabled(index >= 0); });
}

void TSelect1ListForm::FormShow() {
    ComboBox1->setFocus();
}
