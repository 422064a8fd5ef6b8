/*
 * Builds the dialog that picks two operand lists and a result list from three drop-downs made by
 * NewListChoiceBox, each starting with no choice. Any change in any box calls UpdateOk, so OK is
 * enabled exactly while all three boxes have a choice.
 */
#include "Sel2Lists1.h"

#include "Sel1List1.h"

#include <QComboBox>
#include <QPushButton>

QPointer<TSelect2ListsForm> Select2ListsForm;

TSelect2ListsForm::TSelect2ListsForm(QWidget* parent)
    : TDialogForm(parent, "Select2ListsForm", "Select lists for operation", 336, 191,
                  Border::Dialog) {
    Label1 = AddLabel("Label1", "List 1:", 24, 24);
    Label2 = AddLabel("Label2", "List 2:", 24, 64);
    Label3 = AddLabel("Label3", "Result:", 24, 104);
    ComboBox1 = Place(NewListChoiceBox(this), "ComboBox1", 80, 21, 225, 21);
    ComboBox2 = Place(NewListChoiceBox(this), "ComboBox2", 80, 61, 225, 21);
    ComboBox3 = Place(NewListChoiceBox(this), "ComboBox3", 80, 101, 225, 21);
    Button1 = AddOkButton("Button1", 152, 152);
    Button2 = AddCancelButton("Button2", 246, 152);
    SetTabOrder({ComboBox1, ComboBox2, ComboBox3, Button1, Button2});
    Button1->setEnabled(false);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        connect(box, &QComboBox::currentIndexChanged, this, &TSelect2ListsForm::UpdateOk);
}

// Requires only that all three indexes are non-negative; nothing compares the choices, so one list
// may be chosen in several boxes.
void TSelect2ListsForm::UpdateOk() {
    Button1->setEnabled(ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0 &&
                        ComboBox3->currentIndex() >= 0);
}

void TSelect2ListsForm::FormShow() {
    ComboBox1->setFocus();
}
